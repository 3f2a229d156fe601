// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The checks of cross_web.sh in headless Chromium that are the page's own (prove_port has
// shown its frames, quit controls and message for a missing file):
//   [DEMO_WEB_CHECKS=NAME,...] [DEMO_WEB_DISK=FOLDER] node cross_web.js SITE_URL RENDER_FRAMES DATA_FOLDER WORK_FOLDER [NATIVE_MUSIC]
// SITE_URL serves WORK_FOLDER/site, the built page in its page/. RENDER_FRAMES (tools/render_frames) draws the
// pictures the page is made with and the frames a run may end at, as PNG files in
// WORK_FOLDER/native; NATIVE_MUSIC is demo-desktop's soundtrack as tools/render_music writes it.
// DEMO_WEB_DISK is the page's folder as unpacked from its package, which the disk check opens
// from disk. DEMO_WEB_CHECKS names the checks to run (all of them by default).
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { Browser } = require('../../../tests/system/lib/chromium.js');
const images = path.join(__dirname, '..', '..', '..', 'tests', 'system', 'lib', 'images.py');

const [siteUrl, renderFrames, dataFolder, workFolder, nativeMusic] = process.argv.slice(2);
const pageUrl = siteUrl + 'page/index.html';
// The same site under a name that is not the machine's own, so not a secure origin (Chromium is
// told where the name points).
const insecureSiteUrl = siteUrl.replace('//127.0.0.1:', '//demo.test:');

// The frame render_frames draws as the intro's Nth, as RGB bytes (its PNG file, read by the
// tests' images.py).
function nativeFrame(frame) {
  const file = path.join(workFolder, 'native', 'frame_' + String(frame).padStart(5, '0') + '.png');
  if (!fs.existsSync(file)) {
    execFileSync(renderFrames, [dataFolder, path.dirname(file), String(frame)]);
  }
  const ppm = execFileSync('python3', [images, 'ppm', file], { maxBuffer: 1 << 26 });
  const [header, width, height] = ppm.toString('latin1', 0, 32).match(/^P6\s(\d+) (\d+)\s255\s/);
  return { width: Number(width), height: Number(height), rgb: ppm.subarray(header.length) };
}

// A canvas's pixels in the page, as { width, height, rgb, rgba } (bytes).
const pixelsOfCanvas = `((canvas) => {
  const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data, parts = [];
  for (let i = 0; i < rgba.length; i += 8192) parts.push(String.fromCharCode.apply(null, rgba.subarray(i, i + 8192)));
  return { width: canvas.width, height: canvas.height, rgba: btoa(parts.join('')) };
})`;
function unpackPixels(picture) {
  const rgba = Buffer.from(picture.rgba, 'base64'), rgb = Buffer.alloc(rgba.length / 4 * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) rgba.copy(rgb, j, i, i + 3);
  return { width: picture.width, height: picture.height, rgb, rgba };
}

// The canvas's own pixels.
async function canvasPicture(page) {
  return unpackPixels(await page.evaluate(pixelsOfCanvas + "(document.getElementById('screen'))"));
}

// The pixels of a picture file as the page's browser decodes it.
async function imagePicture(page, url) {
  return unpackPixels(await page.evaluate(`(async () => {
    const image = new Image();
    image.src = ${JSON.stringify(url)};
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    canvas.getContext('2d').drawImage(image, 0, 0);
    return ${pixelsOfCanvas}(canvas);
  })()`));
}

// Whether a picture file, as the page's browser decodes it, is `picture` ({ width, height,
// rgba }) with every pixel a factor x factor block: null, or what differs. Compared in the page,
// which would otherwise send every pixel of a large picture.
async function scaledPictureDifference(page, url, picture, factor) {
  return page.evaluate(`(async () => {
    const image = new Image();
    image.src = ${JSON.stringify(url)};
    await image.decode();
    const width = ${picture.width}, height = ${picture.height}, factor = ${factor};
    if (image.naturalWidth !== width * factor || image.naturalHeight !== height * factor) {
      return image.naturalWidth + ' x ' + image.naturalHeight + ', not ' + width * factor + ' x ' + height * factor;
    }
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    canvas.getContext('2d').drawImage(image, 0, 0);
    const got = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const wanted = Uint8Array.from(atob('${picture.rgba.toString('base64')}'), (c) => c.charCodeAt(0));
    for (let y = 0; y < canvas.height; ++y) {
      for (let x = 0; x < canvas.width; ++x) {
        const at = (y * canvas.width + x) * 4, from = (Math.floor(y / factor) * width + Math.floor(x / factor)) * 4;
        for (let k = 0; k < 4; ++k) {
          if (got[at + k] !== wanted[from + k]) {
            return 'pixel (' + x + ', ' + y + ') is ' + got.subarray(at, at + 4) + ', not ' + wanted.subarray(from, from + 4);
          }
        }
      }
    }
    return null;
  })()`);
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

// A gamepad of the test's own in place of the Gamepad API's, a copy of every buffer the page
// hands to a ScriptProcessorNode, what the page's AudioWorkletNode puts out, taken by a node
// of the test's behind it (its code a data: address, which a page opened from disk may load
// too), and the page's own warnings and errors; before the page's script runs.
const instruments = `
  window.consoleProblems = [];
  for (const level of ['warn', 'error']) {
    const log = console[level];
    console[level] = function (...args) {
      window.consoleProblems.push(level + ': ' + args.join(' '));
      return log.apply(this, args);
    };
  }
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
  };
  window.tappedAudio = [];
  if (window.AudioWorklet) {
    const tap = 'data:text/javascript,' + encodeURIComponent(\`
      registerProcessor('test-tap', class extends AudioWorkletProcessor {
        process(inputs) {
          if (inputs[0].length) this.port.postMessage(inputs[0].map((channel) => channel.slice()));
          return true;
        }
      });\`);
    const addModule = AudioWorklet.prototype.addModule;
    AudioWorklet.prototype.addModule = function (...args) {
      return addModule.call(this, tap).then(() => addModule.apply(this, args));
    };
    const connect = AudioNode.prototype.connect;
    AudioNode.prototype.connect = function (target, ...rest) {
      if (this instanceof AudioWorkletNode && target instanceof AudioDestinationNode) {
        const node = new AudioWorkletNode(this.context, 'test-tap', { numberOfOutputs: 0 });
        node.port.onmessage = (event) => window.tappedAudio.push(event.data);
        connect.call(this, node);
      }
      return connect.call(this, target, ...rest);
    };
  }`;

// What `page` plays after a click through its `path` node ('worklet' or 'script'), as the
// worklet's node puts it out or the page hands it to the script node (`buffers`, gathered by
// the instruments): demo-desktop's soundtrack sample for sample over 10 s from the first
// sound, in two channels, with no underrun. On the worklet's side no warning of the browser's
// either (the script node's deprecation shows on the other). Null, or what is wrong.
async function checkSound(page, path, buffers) {
  const seconds = 10, rate = 22050, wanted = seconds * rate * 4;  // bytes of 16-bit stereo
  const native = nativeMusic && fs.readFileSync(nativeMusic);
  const firstSound = (pcm) => {
    let at = 0;
    while (at < pcm.length && pcm.readInt16LE(at) === 0) at += 2;
    return at - at % 4;
  };
  await page.click(480, 360);
  await page.waitFor(buffers + '.reduce((n, b) => n + b[0].length, 0) >= ' + (seconds * rate + 8192), 30 + 2 * seconds,
                     seconds + ' s of sound through the ' + path + ' node');
  const run = await page.evaluate(`({ path: demoPage.audioPath, underruns: demoPage.underruns, channels: ${buffers}[0].length })`);
  const played = Buffer.from(await page.evaluate(`(() => {
    const samples = [];
    for (const channels of ${buffers}) {
      for (let i = 0; i < channels[0].length; ++i) {
        for (const channel of channels) samples.push(Math.round(channel[i] * 32768));
      }
    }
    const bytes = new Uint8Array(new Int16Array(samples).buffer);
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return btoa(text);
  })()`), 'base64');
  const what = 'through the ' + path + ' node';
  if (run.path !== path) return what + ': the page plays through the ' + run.path + ' node';
  if (run.channels !== 2) return what + ': the page plays ' + run.channels + ' channels, not 2';
  if (run.underruns) return what + ': ' + run.underruns + ' underruns';
  const warned = page.warnings.join(' | ');
  if (path === 'worklet' && warned) return what + ': the browser warns: ' + warned;
  if (path === 'script' && !/ScriptProcessorNode is deprecated/.test(warned)) {
    return what + ': no deprecation warning seen, so the warnings are not seen either: ' + warned;
  }
  let loudest = 0;
  for (let i = 0; i < played.length; i += 2) loudest = Math.max(loudest, Math.abs(played.readInt16LE(i)));
  if (loudest < 1000) return what + ': the page plays silence (loudest sample ' + loudest + ')';
  if (!native) return null;
  const from = firstSound(played), nativeFrom = firstSound(native);
  if (played.length - from < wanted) return what + ': only ' + (played.length - from) / 4 + ' sample frames after the first sound';
  for (let i = 0; i < wanted; i += 2) {
    if (played.readInt16LE(from + i) !== native.readInt16LE(nativeFrom + i)) {
      return what + ': the sound differs from demo-desktop\'s from sample frame ' + Math.floor(i / 4) +
        ' after the first sound (' + played.readInt16LE(from + i) + ' against ' + native.readInt16LE(nativeFrom + i) + ')';
    }
  }
  return null;
}

// The pages a check opens, closed when it ends: a page left running would take the processor
// from the next check's.
const openPages = [];
async function newPage(browser) {
  const page = await browser.newPage(instruments);
  openPages.push(page);
  return page;
}
async function openPage(browser, url) {
  const page = await newPage(browser);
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

  // Both ways of playing, in two tabs at once: the AudioWorklet of a secure page (127.0.0.1 is
  // one) and, forced with ?audio=script, the ScriptProcessorNode of a page that is not
  // (checkSound). A page that is not secure takes the script node by itself.
  async sound(browser) {
    const problems = await Promise.all([['worklet', pageUrl, 'tappedAudio'],
                                        ['script', pageUrl + '?audio=script', 'capturedAudio']].map(async ([path, url, buffers]) =>
      checkSound(await openPage(browser, url), path, buffers)));
    const page = await openPage(browser, insecureSiteUrl + 'page/index.html');
    const insecure = await page.evaluate('({ secure: isSecureContext, path: demoPage.audioPath })');
    if (insecure.secure || insecure.path !== 'script') {
      problems.push('a page at ' + insecureSiteUrl + ' (secure: ' + insecure.secure + ') plays through the ' + insecure.path + ' node');
    }
    return problems.filter((problem) => problem).join('; ');
  },

  // Nothing of the served page is evaluated from strings: under a policy that allows the
  // page's own scripts, the worklet's Blob, compiling WebAssembly (and the test's tap, a data:
  // address), but no eval, a click starts the intro, the worklet plays, and neither the page
  // nor the browser warns.
  async policy(browser) {
    const folder = path.join(workFolder, 'site', 'policy');
    fs.cpSync(path.join(workFolder, 'site', 'page'), folder, { recursive: true });
    const index = path.join(folder, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<meta charset="utf-8">', '<meta charset="utf-8">\n' +
      '<meta http-equiv="Content-Security-Policy" content="default-src \'self\'; script-src \'self\' blob: data: ' +
      '\'wasm-unsafe-eval\'; style-src \'unsafe-inline\'">'));
    const page = await openPage(browser, siteUrl + 'policy/index.html');
    await page.click(480, 360);
    await page.waitFor('demoPage.frames > 10 && tappedAudio.length > 10', 30, 'the intro and its sound under the policy');
    const run = await page.evaluate('({ path: demoPage.audioPath, said: consoleProblems })');
    const problems = run.said.concat(page.warnings, page.console.filter((line) => /^exception/.test(line)));
    if (run.path !== 'worklet') problems.unshift('the sound plays through the ' + run.path + ' node');
    return problems.length ? 'under the policy: ' + problems.join(' | ') : null;
  },

  // The unpacked package's index.html opened from disk, as after a double click: the poster
  // and the hint, then a click starts the intro, which plays through the worklet the sound the
  // served page plays (checkSound), with no warning or error of the page's or the browser's.
  // Without demo-disk.js (as in a browser that refuses it) the status line says how to serve
  // the folder instead.
  async disk(browser) {
    const folder = process.env.DEMO_WEB_DISK;
    if (!folder) return 'DEMO_WEB_DISK names no unpacked package';
    const problems = [];
    const page = await openPage(browser, 'file://' + path.resolve(folder) + '/index.html');
    await page.waitFor('demoPage.posterShown', 30, 'the poster from disk');
    const before = await page.evaluate("({ phase: demoPage.phase, hint: document.getElementById('status').textContent })");
    if (before.phase !== 'ready' || !/click/i.test(before.hint)) {
      problems.push('from disk the page is ' + before.phase + ' and says "' + before.hint + '"');
    }
    const sound = await checkSound(page, 'worklet', 'tappedAudio');
    if (sound) problems.push('from disk, ' + sound);
    const said = (await page.evaluate('consoleProblems')).concat(page.console.filter((line) => /^exception/.test(line)));
    if (said.length) problems.push('from disk the page says: ' + said.join(' | '));

    const refused = path.join(workFolder, 'refused');
    fs.cpSync(folder, refused, { recursive: true, filter: (file) => path.basename(file) !== 'demo-disk.js' });
    const without = await openPage(browser, 'file://' + refused + '/index.html');
    const shown = await without.evaluate("({ phase: demoPage.phase, said: document.getElementById('status').textContent })");
    if (shown.phase !== 'ended' || !/python3 -m http\.server 8000/.test(shown.said) || !/http:\/\/127\.0\.0\.1:8000\//.test(shown.said) ||
        /Error/.test(shown.said)) {
      problems.push('from disk without demo-disk.js the page is ' + shown.phase + ' and says "' + shown.said + '"');
    }
    return problems.join('; ');
  },

  // Before the start: the intro's first frame on the canvas, byte for byte, with the play sign
  // over it and the hint, which screen readers announce as it changes. A click on the sign
  // starts the run and takes the sign away.
  async poster(browser) {
    const page = await openPage(browser, pageUrl);
    await page.waitFor('demoPage.posterShown', 30, 'the poster');
    const problems = [];
    const difference = samePicture(await canvasPicture(page), 1);
    if (difference) problems.push('the poster: ' + difference);
    const look = `(() => {
      const play = document.getElementById('play'), status = document.getElementById('status');
      const sign = play.getBoundingClientRect(), picture = document.getElementById('screen').getBoundingClientRect();
      return { phase: demoPage.phase, shown: getComputedStyle(play).display !== 'none', label: play.getAttribute('aria-label'),
               inside: sign.left > picture.left && sign.right < picture.right && sign.top > picture.top && sign.bottom < picture.bottom,
               centre: [sign.left + sign.width / 2, sign.top + sign.height / 2],
               live: status.getAttribute('aria-live'), role: status.getAttribute('role'), hint: status.textContent };
    })()`;
    const before = await page.evaluate(look);
    if (before.phase !== 'ready') problems.push('the page is ' + before.phase + ', not ready');
    if (!before.shown || !before.inside || !before.label) {
      problems.push('the play sign is ' + (before.shown ? '' : 'not ') + 'shown, ' + (before.inside ? '' : 'not ') +
                    'over the picture, labelled "' + before.label + '"');
    }
    if (!/click/i.test(before.hint) || before.live !== 'polite' || before.role !== 'status') {
      problems.push('the status says "' + before.hint + '" with aria-live ' + before.live + ' and role ' + before.role);
    }
    await page.click(...before.centre);
    await page.waitFor('demoPage.frames > 1', 30, 'the intro to start on a click on the play sign');
    if ((await page.evaluate(look)).shown) problems.push('the play sign stays after the start');
    return problems.join('; ');
  },

  // The page's icon is the program's (favicon.ico is ports/windows/demo.ico; icon-192.png has its
  // pixels as 6 x 6 blocks), the preview for shared links is the first frame with every pixel a
  // 4 x 4 block, at the size its tags give; a description and a theme colour; and nothing the
  // page asks for while it loads fails.
  async metadata(browser) {
    const page = await openPage(browser, pageUrl);
    const head = await page.evaluate(`(() => {
      const meta = (key) => {
        const tag = document.querySelector('meta[name="' + key + '"], meta[property="' + key + '"]');
        return tag ? tag.content : null;
      };
      const icon = (sizes) => {
        const link = document.querySelector('link[rel="icon"][sizes="' + sizes + '"]');
        return link ? link.href : null;
      };
      return { description: meta('description'), theme: meta('theme-color'), icon32: icon('32x32'), icon192: icon('192x192'),
               preview: meta('og:image') && new URL(meta('og:image'), location.href).href,
               previewSize: [meta('og:image:width'), meta('og:image:height')], title: meta('og:title'),
               card: meta('twitter:card'), cardPreview: meta('twitter:image') && new URL(meta('twitter:image'), location.href).href };
    })()`);
    const problems = [];
    if (!head.description || !head.title || !/^#[0-9a-f]{6}$/i.test(head.theme || '')) {
      problems.push('description "' + head.description + '", title "' + head.title + '", theme colour ' + head.theme);
    }
    if (head.card !== 'summary_large_image' || head.cardPreview !== head.preview || String(head.previewSize) !== '1280,960') {
      problems.push('the preview tags: ' + JSON.stringify(head));
    }
    if (!head.icon32 || !head.icon192 || !head.preview) return problems.concat('missing: ' + JSON.stringify(head)).join('; ');
    const iconBytes = Buffer.from(await page.evaluate(`fetch(${JSON.stringify(head.icon32)}).then((r) => r.arrayBuffer())
      .then((bytes) => btoa(String.fromCharCode(...new Uint8Array(bytes))))`), 'base64');
    if (!iconBytes.equals(fs.readFileSync(path.join(__dirname, '..', '..', 'windows', 'demo.ico')))) {
      problems.push(head.icon32 + ' is not the program\'s icon, ports/windows/demo.ico');
    }
    const icon = await imagePicture(page, head.icon32);
    const large = await scaledPictureDifference(page, head.icon192, icon, 6);
    if (large) problems.push(head.icon192 + ' is not the icon with every pixel a 6 x 6 block: ' + large);
    const frame = nativeFrame(1), rgba = Buffer.alloc(frame.width * frame.height * 4, 255);
    for (let i = 0; i < frame.width * frame.height; ++i) frame.rgb.copy(rgba, i * 4, i * 3, i * 3 + 3);
    const preview = await scaledPictureDifference(page, head.preview, { width: frame.width, height: frame.height, rgba }, 4);
    if (preview) problems.push(head.preview + ' is not frame 1 with every pixel a 4 x 4 block: ' + preview);
    await sleep(500);  // the browser's own requests, such as the icon's, come after the load
    if (page.warnings.length) problems.push('the browser warns: ' + page.warnings.join(' | '));
    return problems.join('; ');
  },

  // On a phone in landscape (844 x 390 CSS pixels, 3 device pixels each) a tap starts the
  // intro, and the picture fills the screen's height, 4.875 times its size, nearest neighbour;
  // turned upright, the width. In a 1280 x 800 window it is 3 times its size, a whole multiple.
  async smallScreens(browser) {
    const page = await newPage(browser);
    await page.phone(844, 390, 3);
    await page.goto(pageUrl);
    await page.waitFor("window.demoPage && demoPage.phase === 'ready'", 60, 'the page to load');
    await page.tap(422, 195);
    await page.waitFor('demoPage.frames > 5', 30, 'the intro to start on a tap');
    const problems = [];
    const check = async (width, height, box) => {
      const look = `(() => {
        const canvas = document.getElementById('screen'), box = canvas.getBoundingClientRect();
        return { box: [box.left, box.top, box.width, box.height], rendering: getComputedStyle(canvas).imageRendering };
      })()`;
      const fits = (view) => view.box.every((value, i) => Math.abs(value - box[i]) <= 0.5);
      await page.waitFor('innerWidth === ' + width + ' && innerHeight === ' + height, 10, 'a ' + width + ' x ' + height + ' window');
      let view = await page.evaluate(look);
      for (let tries = 0; tries < 20 && !fits(view); ++tries) {  // the page's resize event comes with a later frame
        await sleep(100);
        view = await page.evaluate(look);
      }
      if (!fits(view) || !['pixelated', 'crisp-edges'].includes(view.rendering)) {
        problems.push('in a ' + width + ' x ' + height + ' window the picture is at ' + view.box + ', ' + view.rendering +
                      ', not at ' + box + ', nearest neighbour');
      }
    };
    await check(844, 390, [162, 0, 520, 390]);
    await page.phone(390, 844, 3);
    await check(390, 844, [0, 275.75, 390, 292.5]);
    await page.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 800, deviceScaleFactor: 1, mobile: false });
    await check(1280, 800, [160, 40, 960, 720]);
    return problems.join('; ');
  },
};

(async () => {
  const browser = Browser.launch(['--autoplay-policy=no-user-gesture-required', '--host-resolver-rules=MAP demo.test 127.0.0.1']);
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
      await Promise.all(openPages.splice(0).map((page) => page.close().catch(() => {})));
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
