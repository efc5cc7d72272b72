// Starts the game in the page: checks what the browser must offer, shows the loading
// bar while the files arrive, keeps the data folder in IndexedDB, and passes the page's
// query (?script=, ?seed=, ?mute) on as the game's command line.
'use strict';
(function () {
  const DATA = '/zorvane/data';
  const loading = document.getElementById('loading');
  const fill = document.getElementById('loading-fill');
  const text = document.getElementById('loading-text');

  function fail(message) {
    loading.classList.add('failed');
    loading.style.display = '';
    text.textContent = message;
    window.zorvaneFailed = message;
  }

  const missing = [];
  if (typeof WebAssembly !== 'object') missing.push('WebAssembly');
  if (typeof SharedArrayBuffer !== 'function' || !self.crossOriginIsolated)
    missing.push('多线程（页面需以 Cross-Origin-Opener-Policy: same-origin 与 Cross-Origin-Embedder-Policy: require-corp 提供）');
  if (!('indexedDB' in self)) missing.push('IndexedDB（存档）');
  if (missing.length) {
    fail('这个浏览器无法运行 Zorvane，缺少：' + missing.join('、') + '。请换用最新版的 Chrome、Edge、Firefox 或 Safari。');
    window.Module = { noInitialRun: true, preRun: [() => { throw new Error('unsupported browser'); }] };
    return;
  }

  const query = new URLSearchParams(location.search);
  const args = [];
  if (query.has('seed')) args.push('--seed', query.get('seed'));
  if (query.has('mute')) args.push('--mute');
  // The online documents come over HTTP, from the page's own folder unless told otherwise.
  args.push('--online-root', query.get('online-root') || new URL('online/', location.href).href);

  let syncing = false, again = false;
  // Writes the data folder to IndexedDB; a request while one runs is folded into one more.
  function persist() {
    if (syncing) { again = true; return; }
    syncing = window.zorvaneSaving = true;
    FS.syncfs(false, (err) => {
      syncing = window.zorvaneSaving = false;
      if (err) console.warn('zorvane: saving to IndexedDB failed', err);
      if (again) { again = false; persist(); }
      else window.dispatchEvent(new Event('zorvane-saved'));
    });
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    noInitialRun: true,
    zorvanePersist: persist,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    setStatus: (status) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(status || '');
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
    },
    preRun: [() => {
      ENV.XDG_DATA_HOME = DATA;
      FS.mkdirTree(DATA);
      FS.mount(IDBFS, {}, DATA);
      // The save store commits every copy by renaming a finished temporary file over
      // it: each commit is written through to IndexedDB as it lands.
      const rename = FS.rename;
      FS.rename = function (from, to) {
        const result = rename.apply(this, arguments);
        if (String(to).startsWith(DATA + '/')) persist();
        return result;
      };
      Module.addRunDependency('zorvane-data');
      FS.syncfs(true, (err) => {
        if (err) console.warn('zorvane: reading the saves from IndexedDB failed', err);
        Module.removeRunDependency('zorvane-data');
      });
    }],
    onRuntimeInitialized: async () => {
      if (query.has('script')) {
        const response = await fetch(query.get('script'));
        if (!response.ok) { fail('无法读取脚本：' + query.get('script')); return; }
        FS.writeFile('/zorvane/script.zscript', new Uint8Array(await response.arrayBuffer()));
        args.push('--script', '/zorvane/script.zscript');
      }
      fill.style.width = '100%';
      loading.style.display = 'none';
      const dpr = window.devicePixelRatio || 1;
      args.push('--window', Math.round(innerWidth * dpr) + 'x' + Math.round(innerHeight * dpr));
      window.zorvaneStarted = true;
      Module.callMain(args);
      window.zorvaneDevice.started();
    },
    // Frames drawn so far and when the first one was, for the page's benchmark.
    postMainLoop: () => {
      if (!window.zorvaneFrames) window.zorvaneFirstFrameAt = performance.now();
      window.zorvaneFrames = (window.zorvaneFrames || 0) + 1;
    },
    onExit: (code) => { window.zorvaneExitCode = code; persist(); },
    onAbort: (what) => fail('游戏出错停止了：' + what),
  };

  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden' && window.FS) persist();
  });
  window.addEventListener('pagehide', () => { if (window.FS) persist(); });
  window.addEventListener('error', (e) => {
    if (!window.zorvaneStarted) fail('加载失败：' + (e.message || '网络错误'));
  });
})();
