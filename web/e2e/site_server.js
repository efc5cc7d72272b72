// What the browser test and the budgets bench share: finding Debian's Chromium and serving
// the built site with the project's own server (web/serve.py, with the two headers threads
// need) on a free loopback port.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');

function findChromium() {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const full = path.join(dir, name);
      if (fs.existsSync(full)) return full;
    }
  }
  throw new Error('chromium is not on PATH');
}

// Serves site, plus one extra folder under the given mount ("/e2e=DIR"); the port is read
// back from a file in scratch once the server listens.
async function serve(site, scratch, extra) {
  const portFile = path.join(scratch, 'port');
  const server = spawn('python3', [path.join(__dirname, '..', 'serve.py'), site, '--port', '0',
    '--port-file', portFile, '--extra', extra], { stdio: ['ignore', 'ignore', 'inherit'] });
  const deadline = Date.now() + 30_000;
  while (!fs.existsSync(portFile)) {
    if (server.exitCode !== null || Date.now() > deadline) throw new Error('the server did not start');
    await new Promise((r) => setTimeout(r, 50));
  }
  return { server, base: `http://127.0.0.1:${fs.readFileSync(portFile, 'utf8')}/` };
}

module.exports = { findChromium, serve };
