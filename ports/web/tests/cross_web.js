// The checks of cross_web.sh in headless Chromium:
//   [DEMO_WEB_CHECKS=NAME,...] node cross_web.js SITE_URL RENDER_FRAMES DATA_FOLDER WORK_FOLDER [NATIVE_MUSIC]
// SITE_URL serves the built page in page/ and a copy without hm.dat in without-hm/.
// RENDER_FRAMES (tools/render_frames) draws the native pictures to compare with, as PNG files
// in WORK_FOLDER; NATIVE_MUSIC is demo-desktop's soundtrack as tools/render_music writes it.
// DEMO_WEB_CHECKS names the checks to run (all of them by default).
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { Browser } = require('./lib/chromium.js');

const [siteUrl, renderFrames, dataFolder, workFolder, nativeMusic] = process.argv.slice(2);
const pageUrl = siteUrl + 'page/index.html';

// The frame render_frames draws as the intro's Nth, as RGB bytes (its PNG files: 8-bit RGB,
// rows with filter type 0).
function nativeFrame(frame) {
  const file = path.join(workFolder, 'native', 'frame_' + String(frame).padStart(5, '0') + '.png');
  if (!fs.existsSync(file)) {
    execFileSync(renderFrames, [dataFolder, path.dirname(file), String(frame)]);
  }
  const png = fs.readFileSync(file);
  const data = [];
  let width = 0, height = 0;
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
    if (type === 'IHDR') {
      width = png.readUInt32BE(at + 8);
      height = png.readUInt32BE(at + 12);
    } else if (type === 'IDAT') {
      data.push(png.subarray(at + 8, at + 8 + length));
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    if (raw[y * (width * 3 + 1)] !== 0) throw new Error(file + ': a row with a PNG filter');
    raw.copy(rgb, y * width * 3, y * (width * 3 + 1) + 1, (y + 1) * (width * 3 + 1));
  }
  return { width, height, rgb };
}

// The canvas's own pixels, as RGB bytes.
async function canvasPicture(page) {
  const picture = await page.evaluate(`(() => {
    const canvas = document.getElementById('screen');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 4) text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return { width: canvas.width, height: canvas.height, rgb: btoa(text) };
  })()`);
  return { width: picture.width, height: picture.height, rgb: Buffer.from(picture.rgb, 'base64') };
}

function samePicture(canvas, frame) {
  const native = nativeFrame(frame);
  if (canvas.width !== native.width || canvas.height !== native.height) {
    return 'the canvas is ' + canvas.width + ' x ' + canvas.height + ', the picture ' + native.width + ' x ' + native.height;
  }
  let differing = 0, first = -1;
  for (let i = 0; i < native.rgb.length; i += 3) {
    if (canvas.rgb[i] !== native.rgb[i] || canvas.rgb[i + 1] !== native.rgb[i + 1] || canvas.rgb[i + 2] !== native.rgb[i + 2]) {
      if (first < 0) first = i / 3;
      ++differing;
    }
  }
  if (!differing) return null;
  const x = first % native.width, y = Math.floor(first / native.width), at = first * 3;
  return differing + ' pixels differ from native frame ' + frame + ', the first at (' + x + ', ' + y + '): canvas ' +
    [...canvas.rgb.subarray(at, at + 3)] + ', native ' + [...native.rgb.subarray(at, at + 3)];
}

const ended = "demoPage.phase === 'ended'";
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A gamepad of the test's own in place of the Gamepad API's, and a copy of every buffer the
// page hands to Web Audio, before the page's script runs.
const instruments = `
  window.testPad = { connected: true, id: 'test pad', buttons: [] };
  for (let i = 0; i < 17; ++i) window.testPad.buttons.push({ pressed: false, value: 0 });
  navigator.getGamepads = () => [window.testPad];
  window.capturedAudio = [];
  const create = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = create.apply(this, args);
    let handler = null;
    Object.defineProperty(node, 'onaudioprocess', { get: () => handler, set: (h) => { handler = h; } });
    node.addEventListener('audioprocess', (event) => {
      if (!handler) return;
      handler(event);
      const out = event.outputBuffer, channels = [];
      for (let c = 0; c < out.numberOfChannels; ++c) channels.push(Float32Array.from(out.getChannelData(c)));
      window.capturedAudio.push(channels);
    });
    return node;
  };`;

async function openPage(browser, url) {
  const page = await browser.newPage(instruments);
  await page.goto(url);
  await page.waitFor("window.demoPage && demoPage.phase !== 'loading'", 60, 'the page to load');
  return page;
}

// The run is over and stays over: no frame is shown after the end, and the canvas keeps the
// last frame shown, which is whole.
async function checkEndedRun(page, what) {
  const shown = await page.evaluate('demoPage.frames');
  await sleep(500);
  const later = await page.evaluate('({ frames: demoPage.frames, exitStatus: demoPage.exitStatus })');
  if (later.frames !== shown) return what + ': frames were shown after the end (' + shown + ', then ' + later.frames + ')';
  if (later.exitStatus !== 0) return what + ': the run ended with status ' + later.exitStatus;
  const difference = samePicture(await canvasPicture(page), shown);
  return difference && what + ': the last frame on the canvas is not frame ' + shown + ': ' + difference;
}

const checks = {
  // The first frame, a frame with the landscape and the scroller under way, and one after the
  // snow has wrapped around: byte for byte the native pictures.
  async pictures(browser) {
    const problems = await Promise.all([1, 420, 2748].map(async (frame) => {
      const page = await openPage(browser, pageUrl + '?frame=' + frame);
      await page.waitFor(ended, 120, 'frame ' + frame);
      const run = await page.evaluate('({ frames: demoPage.frames, exitStatus: demoPage.exitStatus })');
      if (run.frames !== frame || run.exitStatus !== 0) {
        return '?frame=' + frame + ' ended after ' + run.frames + ' frames with status ' + run.exitStatus;
      }
      return samePicture(await canvasPicture(page), frame);
    }));
    return problems.filter((problem) => problem).join('; ');
  },

  // 5-6-5 to RGB: each field's high bits repeated in the low ones.
  async colours(browser) {
    const cases = [
      [0x0000, [0, 0, 0]], [0xFFFF, [255, 255, 255]], [0xF800, [255, 0, 0]], [0x07E0, [0, 255, 0]],
      [0x001F, [0, 0, 255]], [0x0821, [8, 4, 8]], [0x8410, [132, 130, 132]], [0x7BEF, [123, 125, 123]],
      [0x3A92, [57, 81, 148]],  // the sky
    ];
    const page = await openPage(browser, pageUrl);
    const got = await page.evaluate('[' + cases.map(([value]) => 'demoPage.rgbOf(' + value + ')').join(', ') + ']');
    return cases.map(([value, rgb], i) => String(got[i]) === String(rgb) ? null
      : '0x' + value.toString(16) + ' shows as ' + got[i] + ', not ' + rgb).filter((p) => p).join('; ');
  },

  // The first click starts the intro; key releases, other keys and other buttons do nothing;
  // Escape, or button 8 or 14 of the first pad, ends the run in the frame that polls it.
  async controls(browser) {
    const quits = [
      ['Escape', async (page) => page.key('keyDown', 'Escape', 'Escape', 27)],
      ['pad button 8', async (page) => page.evaluate('testPad.buttons[8].pressed = true')],
      ['pad button 14', async (page) => page.evaluate('testPad.buttons[14].pressed = true')],
    ];
    const problems = await Promise.all(quits.map(async ([what, quit]) => {
      const page = await openPage(browser, pageUrl);
      await page.click(480, 360);
      await page.waitFor('demoPage.frames > 10', 60, 'the intro to start on a click');
      for (const [code, key, keyCode] of [['KeyA', 'a', 65], ['Space', ' ', 32], ['Enter', 'Enter', 13],
                                          ['ArrowLeft', 'ArrowLeft', 37], ['F1', 'F1', 112]]) {
        await page.key('keyDown', code, key, keyCode);
        await page.key('keyUp', code, key, keyCode);
      }
      await page.key('keyUp', 'Escape', 'Escape', 27);
      await page.evaluate('testPad.buttons.forEach((b, i) => { if (i !== 8 && i !== 14) b.pressed = true; })');
      let frames = await page.evaluate('demoPage.frames');
      await page.waitFor('demoPage.frames > ' + (frames + 10), 30, 'frames after the held buttons');
      await page.evaluate('testPad.buttons.forEach((b) => { b.pressed = false; })');
      frames = await page.evaluate('demoPage.frames');
      await page.waitFor('demoPage.frames > ' + (frames + 10), 30, 'frames after the released buttons');
      if (await page.evaluate('demoPage.phase') !== 'running') return what + ': the run ended before its quit control';
      await quit(page);
      await page.waitFor(ended, 30, 'the end of the run after ' + what);
      return checkEndedRun(page, what);
    }));
    return problems.filter((problem) => problem).join('; ');
  },

  // A click starts the intro in full screen, F leaves it; in both the picture is the largest
  // whole multiple of 320 x 240 device pixels that fits, centred, and the canvas keeps 320 x 240
  // pixels of its own.
  async fullScreen(browser) {
    const look = `(() => {
      const canvas = document.getElementById('screen'), box = canvas.getBoundingClientRect();
      return { full: !!document.fullscreenElement, width: innerWidth, height: innerHeight, ratio: devicePixelRatio,
               pixels: canvas.width + ' x ' + canvas.height, box: [box.left, box.top, box.width, box.height] };
    })()`;
    const problems = [];
    const check = (view, full) => {
      const scale = Math.floor(Math.min(view.width * view.ratio / 320, view.height * view.ratio / 240));
      const size = [320 * scale / view.ratio, 240 * scale / view.ratio];
      const place = [(view.width - size[0]) / 2, (view.height - size[1]) / 2];
      const off = [...place, ...size].some((value, i) => Math.abs(value - view.box[i]) > 0.5);
      if (view.full !== full) problems.push('full screen ' + (full ? 'not entered' : 'not left'));
      if (off || view.pixels !== '320 x 240') {
        problems.push('in a ' + view.width + ' x ' + view.height + ' window the picture is at ' + view.box +
                      ' with ' + view.pixels + ' pixels, not at ' + [...place, ...size]);
      }
    };
    const page = await openPage(browser, pageUrl);
    await page.click(480, 360);
    await page.waitFor('demoPage.frames > 5 && document.fullscreenElement', 60, 'the intro in full screen');
    check(await page.evaluate(look), true);
    await page.key('keyDown', 'KeyF', 'f', 70);
    await page.key('keyUp', 'KeyF', 'f', 70);
    await page.waitFor('!document.fullscreenElement', 10, 'F to leave full screen');
    await sleep(200);
    check(await page.evaluate(look), false);
    return problems.join('; ');
  },

  async missingFile(browser) {
    const page = await openPage(browser, siteUrl + 'without-hm/index.html');
    await page.click(480, 360);
    await page.waitFor(ended, 60, 'the run without hm.dat to end');
    const run = await page.evaluate(`({ exitStatus: demoPage.exitStatus, frames: demoPage.frames,
                                        shown: document.getElementById('status').textContent })`);
    const expected = "demo: cannot use hm.dat: Couldn't open hm.dat";
    if (run.shown !== expected || run.exitStatus !== 1 || run.frames !== 0) {
      return 'without hm.dat the page shows "' + run.shown + '" after ' + run.frames + ' frames, status ' +
        run.exitStatus + '; expected "' + expected + '", no frame, status 1';
    }
    return null;
  },

  // What the page gives Web Audio is demo-desktop's soundtrack, sample for sample from its
  // start (Chromium is started without its autoplay restriction).
  async sound(browser) {
    const page = await openPage(browser, pageUrl);
    await page.click(480, 360);
    const seconds = 2, rate = 22050;
    await page.waitFor('capturedAudio.reduce((n, b) => n + b[0].length, 0) >= ' + seconds * rate, 60,
                       seconds + ' s of sound');
    const captured = Buffer.from(await page.evaluate(`(() => {
      const samples = [];
      for (const channels of capturedAudio) {
        for (let i = 0; i < channels[0].length; ++i) {
          for (const channel of channels) samples.push(Math.round(channel[i] * 32768));
        }
      }
      const bytes = new Uint8Array(new Int16Array(samples).buffer);
      let text = '';
      for (const byte of bytes) text += String.fromCharCode(byte);
      return btoa(text);
    })()`), 'base64');
    const channels = await page.evaluate('capturedAudio[0].length');
    if (channels !== 2) return 'the page plays ' + channels + ' channels, not 2';
    let loudest = 0;
    for (let i = 0; i < captured.length; i += 2) loudest = Math.max(loudest, Math.abs(captured.readInt16LE(i)));
    if (loudest < 1000) return 'the page plays silence (loudest sample ' + loudest + ')';
    if (!nativeMusic) return null;
    const native = fs.readFileSync(nativeMusic);
    const compared = Math.min(captured.length, seconds * rate * 4);
    for (let i = 0; i < compared; i += 2) {
      if (captured.readInt16LE(i) !== native.readInt16LE(i)) {
        return 'the sound differs from demo-desktop\'s from sample frame ' + Math.floor(i / 4) + ' (' +
          captured.readInt16LE(i) + ' against ' + native.readInt16LE(i) + ')';
      }
    }
    return null;
  },
};

(async () => {
  const browser = Browser.launch(['--autoplay-policy=no-user-gesture-required']);
  let failed = false;
  try {
    const chosen = process.env.DEMO_WEB_CHECKS ? process.env.DEMO_WEB_CHECKS.split(',') : Object.keys(checks);
    for (const name of chosen) {
      const check = checks[name];
      const started = Date.now();
      let problem;
      try {
        problem = await check(browser);
      } catch (error) {
        problem = error.message;
      }
      const took = ((Date.now() - started) / 1000).toFixed(1) + ' s';
      if (problem) {
        failed = true;
        console.log('FAIL ' + name + ' (' + took + '): ' + problem);
      } else {
        console.log('ok   ' + name + ' (' + took + ')');
      }
    }
  } finally {
    await browser.close();
  }
  process.exit(failed ? 1 : 0);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
