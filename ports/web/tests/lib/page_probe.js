// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The web page in headless Chromium, driven as the test probe (tests/probe/probe.cpp) drives a
// program, which the page cannot link in:
//   node page_probe.js PAGE_URL
// with the probe's DEMO_PROBE_DIR, DEMO_PROBE_DUMP_FRAMES, DEMO_PROBE_QUIT_AFTER and
// DEMO_PROBE_EVENTS (keydown, keyup, joydown and joyup, from frame 2 on). Frame N is the canvas
// when the page counts the Nth frame shown (demoPage.frames, after each flip), dumped as the
// probe dumps it, in 5-6-5 words: every colour on the canvas must be one that a 5-6-5 word
// shows as. The
// page runs as index.html?frame=N runs it, without the pause after each frame, N the frame
// after the Escape. Prints the page's status line, where the page shows the program's message,
// and the page's console; exits with the run's status.
'use strict';
const fs = require('fs');
const path = require('path');
const { Browser } = require('../../../../tests/system/lib/chromium.js');

const pageUrl = process.argv[2];
const environment = process.env;
const settings = {
  dump: (environment.DEMO_PROBE_DUMP_FRAMES || '').split(',').filter((n) => n).map(Number),
  quitAfter: environment.DEMO_PROBE_QUIT_AFTER ? Number(environment.DEMO_PROBE_QUIT_AFTER) : 0,
  events: (environment.DEMO_PROBE_EVENTS || '').split(',').filter((item) => item).map((item) => {
    const [frame, kind, value] = item.split(':');
    return { frame: Number(frame), kind, value: Number(value || 0) };
  }),
};
for (const event of settings.events) {
  if (event.frame < 2 || !['keydown', 'keyup', 'joydown', 'joyup'].includes(event.kind)) {
    throw new Error('the page takes no event ' + JSON.stringify(event));
  }
}

// Before the page's own script: a gamepad of the probe's own, and at each frame the page
// counts, its dump and the events of the next frame, which its first poll then reads.
const probe = `(() => {
  const settings = ${JSON.stringify(settings)};
  window.testPad = { connected: true, id: 'test pad', buttons: [] };
  for (let i = 0; i < 17; ++i) window.testPad.buttons.push({ pressed: false, value: 0 });
  navigator.getGamepads = () => [window.testPad];
  // SDL 1.2's key symbols back to the keys that give them (ports/web/demo.js).
  const codeOf = (symbol) => ({ 13: 'Enter', 27: 'Escape', 32: 'Space', 273: 'ArrowUp', 274: 'ArrowDown',
                                275: 'ArrowRight', 276: 'ArrowLeft' })[symbol] ||
    (symbol >= 97 && symbol <= 122 ? 'Key' + String.fromCharCode(symbol - 32) : 'F' + (symbol - 281));
  const press = (event) => {
    if (event.kind === 'joydown' || event.kind === 'joyup') {
      window.testPad.buttons[event.value].pressed = event.kind === 'joydown';
      window.testPad.buttons[event.value].value = event.kind === 'joydown' ? 1 : 0;
    } else {
      const code = codeOf(event.value);
      window.dispatchEvent(new KeyboardEvent(event.kind, { code, key: code }));
    }
  };
  window.probeDumps = {};
  window.probeProblems = [];
  const dump = (frame) => {
    const canvas = document.getElementById('screen'), width = canvas.width, height = canvas.height;
    if (width !== 320 || height !== 240) {
      window.probeProblems.push('frame ' + frame + ': the canvas is ' + width + ' x ' + height);
      return;
    }
    const rgba = canvas.getContext('2d').getImageData(0, 0, width, height).data, words = new Uint8Array(width * height * 2);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 2) {
      const r = rgba[i] >> 3, g = rgba[i + 1] >> 2, b = rgba[i + 2] >> 3;
      if (rgba[i] !== (r << 3 | r >> 2) || rgba[i + 1] !== (g << 2 | g >> 4) || rgba[i + 2] !== (b << 3 | b >> 2)) {
        window.probeProblems.push('frame ' + frame + ': pixel (' + (i / 4 % width) + ', ' + Math.floor(i / 4 / width) +
                                  ') is ' + [...rgba.subarray(i, i + 3)] + ', which no 5-6-5 colour shows as');
        return;
      }
      words[j] = (g << 5 | b) & 255;
      words[j + 1] = r << 3 | g >> 3;
    }
    let text = '';
    for (let i = 0; i < words.length; i += 8192) text += String.fromCharCode.apply(null, words.subarray(i, i + 8192));
    window.probeDumps[frame] = btoa(text);
  };
  const shown = (frame) => {
    if (settings.dump.includes(frame)) dump(frame);
    if (frame === settings.quitAfter) press({ kind: 'keydown', value: 27 });
    settings.events.filter((event) => event.frame === frame + 1).forEach(press);
  };
  // Not the pictures put on the canvas: SDL shows its cleared screen when it sets the mode.
  let page = null;
  Object.defineProperty(window, 'demoPage', {
    configurable: true,
    get: () => page,
    set: (state) => {
      let frames = state.frames;
      Object.defineProperty(state, 'frames', {
        enumerable: true,
        get: () => frames,
        set: (value) => {
          frames = value;
          shown(value);
        },
      });
      page = state;
    },
  });
})();`;

(async () => {
  const browser = Browser.launch();
  let status;
  try {
    const page = await browser.newPage(probe);
    const url = new URL(pageUrl);
    url.searchParams.set('frame', String(settings.quitAfter + 1));
    await page.goto(url.href);
    await page.waitFor("window.demoPage && demoPage.phase === 'ended'", 120, 'the end of the run');
    const run = await page.evaluate(`({ status: demoPage.exitStatus, shown: document.getElementById('status').textContent,
                                       dumps: probeDumps, problems: probeProblems })`);
    console.log(run.shown);
    for (const line of page.console) console.log('page console: ' + line);
    for (const [frame, words] of Object.entries(run.dumps)) {
      const name = 'frame-' + String(frame).padStart(5, '0') + '.raw';
      fs.writeFileSync(path.join(environment.DEMO_PROBE_DIR || '.', name), Buffer.from(words, 'base64'));
    }
    for (const problem of run.problems) console.log('page probe: ' + problem);
    status = run.problems.length ? 3 : run.status;
  } finally {
    await browser.close();
  }
  process.exit(status);
})().catch((error) => {
  console.log('page probe: ' + error.message);
  process.exit(2);
});
