// The device services the game asks of the page (window.zorvaneDevice): the clipboard,
// downloads, the share sheet, and the rules a browser puts on them. A page may copy,
// share or start sound only in answer to the player (user activation), so:
//  - every tap, click or key runs one game frame inside its own event, after the game's
//    input has queued it: what the game does for a tap (copy, share) happens in the tap;
//  - the sound contexts start suspended and are resumed at every such event until they run.
'use strict';
(function () {
  // Kept from their creation, so that a gesture can resume them.
  const contexts = [];
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Original = window[name];
    if (typeof Original !== 'function') continue;
    const Tracked = class extends Original {
      constructor(...args) {
        super(...args);
        contexts.push(this);
      }
    };
    window[name] = Tracked;
  }

  function resumeAudio() {
    for (const context of contexts) {
      if (context.state === 'suspended') {
        context.resume().catch((e) => console.warn('zorvane: the sound could not start', e));
      }
    }
  }

  // The events that may end a tap or press one of the game's keys. The game's own
  // listeners are on the canvas, the document and the window, so a listener on the window
  // added after the game started runs after them.
  const GESTURES = ['mouseup', 'touchend', 'keydown', 'keyup'];
  function frameInGesture() {
    resumeAudio();
    const loop = typeof Browser === 'object' ? Browser.mainLoop : null;
    if (loop && loop.func) loop.runIter(loop.func);
  }
  ['mousedown', 'touchstart', 'pointerdown'].forEach((type) =>
    window.addEventListener(type, resumeAudio, { capture: true, passive: true }));

  function pageFile(path, name, type) {
    return new File([FS.readFile(path)], name, { type });
  }

  function download(path, name) {
    let url;
    try {
      url = URL.createObjectURL(pageFile(path, name, name.endsWith('.png') ? 'image/png' : ''));
    } catch (e) {
      console.warn('zorvane: no file to download at ' + path, e);
      return;
    }
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The download has taken its copy long before this.
    setTimeout(() => URL.revokeObjectURL(url), 60_000);
  }

  // The old way, for pages without the clipboard API (served without HTTPS): a selected
  // text copied by the document, which also needs the player's gesture.
  function copyBySelection(text) {
    const area = document.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.style.position = 'fixed';
    area.style.opacity = '0';
    document.body.appendChild(area);
    area.select();
    let copied = false;
    try {
      copied = document.execCommand('copy');
    } catch (e) {
      copied = false;
    }
    area.remove();
    document.getElementById('canvas').focus();
    if (!copied) console.warn('zorvane: the browser refused to copy the text');
  }

  function copy(text) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch((e) => {
        console.warn('zorvane: the clipboard refused the text (' + e.name + ')');
        copyBySelection(text);
      });
    } else {
      copyBySelection(text);
    }
  }

  function canShareFiles() {
    if (typeof navigator.share !== 'function' || typeof navigator.canShare !== 'function')
      return false;
    try {
      const probe = new File([new Uint8Array(8)], 'share_card.png', { type: 'image/png' });
      return navigator.canShare({ files: [probe] });
    } catch (e) {
      return false;
    }
  }

  function share(text, title, path, name) {
    const data = { title, text };
    if (path) {
      try {
        data.files = [pageFile(path, name, 'image/png')];
      } catch (e) {
        console.warn('zorvane: the share card could not be read', e);
      }
    }
    navigator.share(data).catch((e) => {
      // The player closing the sheet is no failure; a refused share still leaves them the
      // text and the card.
      if (e.name === 'AbortError') return;
      console.warn('zorvane: the share sheet refused (' + e.name + ')');
      copy(text);
      if (data.files) download(path, name);
    });
  }

  window.zorvaneDevice = {
    copy,
    download,
    canShareFiles,
    share,
    // Called once the game runs (its input listeners are in place).
    started() {
      GESTURES.forEach((type) => window.addEventListener(type, frameInGesture));
    },
    audioStates: () => contexts.map((c) => c.state),
  };
})();
