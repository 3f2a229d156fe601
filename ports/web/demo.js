// The page of demo-web. It loads the program (demo-web.js, demo-web.wasm) and its three data
// files, starts the intro on the first click or key (browsers allow sound only after one), shows
// each flipped screen on the canvas, hands keys and the first gamepad to SDL, plays SDL's sound
// through Web Audio and says how the run ended. index.html?frame=N draws the first N frames
// without the pause after each and keeps the Nth on the canvas (for tests and screenshots).
'use strict';
(function () {
  const canvas = document.getElementById('screen');
  const status = document.getElementById('status');
  const context = canvas.getContext('2d', { alpha: false });
  const stopAfter = Math.max(0, parseInt(new URLSearchParams(location.search).get('frame'), 10) || 0);

  // What the tests and the benchmark read.
  const state = window.demoPage = {
    phase: 'loading',   // then ready, running, ended
    frames: 0,          // frames shown, one per flip of the frame loop
    exitStatus: null,
    error: null,
    firstShown: 0,      // performance.now() when the first frame and the last one were shown
    lastShown: 0,
    workMs: 0,          // from the end of each pause to the next frame shown, summed (not the first frame)
    showMs: 0,          // of which the canvas took this much
  };

  // Answers to a shown frame, as src/runtime_web.cpp takes them.
  const PAUSE = 0, NO_PAUSE = 1, STOP = 2;

  // 5-6-5 to 8-bit channels by repeating each field's high bits in the low ones: the full range,
  // white stays white (as a GPU shows a 5-6-5 texture, and as tools/render_frames writes PNGs).
  // As RGBA bytes in a little-endian word, the order of WebAssembly's memory.
  const rgbOf = new Uint32Array(65536);
  for (let value = 0; value < 65536; ++value) {
    const r = value >> 11, g = (value >> 5) & 63, b = value & 31;
    const red = (r << 3) | (r >> 2), green = (g << 2) | (g >> 4), blue = (b << 3) | (b >> 2);
    rgbOf[value] = ((255 << 24) | (blue << 16) | (green << 8) | red) >>> 0;
  }
  state.rgbOf = (value) => {
    const word = rgbOf[value & 0xFFFF];
    return [word & 255, (word >> 8) & 255, (word >> 16) & 255];
  };

  let image = null, imageWords = null;
  function showScreen(pixels, width, height, pitch) {
    const began = performance.now();
    if (!image || image.width !== width || image.height !== height) {
      canvas.width = width;
      canvas.height = height;
      image = context.createImageData(width, height);
      imageWords = new Uint32Array(image.data.buffer);
      fitCanvas();
    }
    // two pixels a read where rows start on a 4-byte boundary (SDL's 320-pixel screen)
    const words = imageWords, table = rgbOf;
    if (!(pixels & 3) && !(pitch & 3) && !(width & 1)) {
      const heap = program.HEAPU32, pairs = width >> 1;
      for (let y = 0, row = pixels >> 2, target = 0; y < height; ++y, row += pitch >> 2) {
        for (let x = row, end = row + pairs; x < end; ++x) {
          const two = heap[x];
          words[target++] = table[two & 0xFFFF];
          words[target++] = table[two >>> 16];
        }
      }
    } else {
      const heap = program.HEAPU16;
      for (let y = 0, row = pixels >> 1, target = 0; y < height; ++y, row += pitch >> 1) {
        for (let x = row, end = row + width; x < end; ++x) {
          words[target++] = table[heap[x]];
        }
      }
    }
    context.putImageData(image, 0, 0);
    if (state.frames) {
      state.showMs += performance.now() - began;
    }
  }

  // The picture at the largest whole multiple of its size (in device pixels) that fits the
  // window, or shrunk to fit a smaller one; the page's black is around it.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    let scale = Math.min(window.innerWidth * ratio / canvas.width, window.innerHeight * ratio / canvas.height);
    if (scale >= 1) {
      scale = Math.floor(scale);
    }
    canvas.style.width = (canvas.width * scale / ratio) + 'px';
    canvas.style.height = (canvas.height * scale / ratio) + 'px';
  }
  window.addEventListener('resize', fitCanvas);
  fitCanvas();

  let frameBegan = 0;
  function frameShown() {
    const now = performance.now();
    state.frames += 1;
    if (state.frames === 1) {
      state.firstShown = now;
    } else {
      state.workMs += now - frameBegan;
    }
    state.lastShown = now;
    if (!stopAfter) {
      return PAUSE;
    }
    if (state.frames >= stopAfter) {
      return STOP;
    }
    return state.frames % 32 ? NO_PAUSE : PAUSE;  // a pause now and then keeps the page alive
  }
  function frameBegins() {
    frameBegan = performance.now();
  }

  // SDL 1.2's key symbols by the key's place on the keyboard; other keys are SDLK_UNKNOWN (0).
  const keySymbols = {
    Backspace: 8, Tab: 9, Enter: 13, Pause: 19, Escape: 27, Space: 32, Quote: 39, Comma: 44,
    Minus: 45, Period: 46, Slash: 47, Semicolon: 59, Equal: 61, BracketLeft: 91, Backslash: 92,
    BracketRight: 93, Backquote: 96, Delete: 127, NumpadDecimal: 266, NumpadDivide: 267,
    NumpadMultiply: 268, NumpadSubtract: 269, NumpadAdd: 270, NumpadEnter: 271, NumpadEqual: 272,
    ArrowUp: 273, ArrowDown: 274, ArrowRight: 275, ArrowLeft: 276, Insert: 277, Home: 278,
    End: 279, PageUp: 280, PageDown: 281, NumLock: 300, CapsLock: 301, ScrollLock: 302,
    ShiftRight: 303, ShiftLeft: 304, ControlRight: 305, ControlLeft: 306, AltRight: 307,
    AltLeft: 308, MetaRight: 309, MetaLeft: 310, PrintScreen: 316, ContextMenu: 319,
  };
  for (let i = 0; i < 26; ++i) keySymbols['Key' + String.fromCharCode(65 + i)] = 97 + i;
  for (let i = 0; i < 10; ++i) {
    keySymbols['Digit' + i] = 48 + i;
    keySymbols['Numpad' + i] = 256 + i;
  }
  for (let i = 1; i <= 15; ++i) keySymbols['F' + i] = 281 + i;
  function symbolOf(event) {
    if (event.code in keySymbols) {
      return keySymbols[event.code];
    }
    return event.key === 'Escape' ? 27 : 0;
  }

  const keys = [];  // (pressed << 16 | symbol), oldest first, until SDL's next event poll
  function nextKey() {
    return keys.length ? keys.shift() : -1;
  }

  function gamepadButtons() {
    let pads = [];
    try {
      pads = navigator.getGamepads ? navigator.getGamepads() : [];
    } catch (e) {
      // not offered on this page (some browsers offer it to secure pages only)
    }
    for (const pad of pads) {
      if (pad && pad.connected) {
        let held = 0;
        for (let i = 0; i < pad.buttons.length && i < 32; ++i) {
          if (pad.buttons[i].pressed) held |= 1 << i;
        }
        return held;
      }
    }
    return 0;
  }

  // SDL's sound through Web Audio at SDL's own rate. A ScriptProcessorNode asks for each buffer on
  // the page's thread, where the program runs: an AudioWorklet would need a secure page (https
  // or localhost), and the page is meant for any static file server.
  let audio = null;
  function openAudio(rate, channels, samples) {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      return 0;
    }
    let output;
    try {
      output = new Context({ sampleRate: rate });
    } catch (e) {
      console.warn('no sound at ' + rate + ' Hz: ' + e);
      return 0;
    }
    let size = 256;
    while (size < samples && size < 16384) size *= 2;
    const node = output.createScriptProcessor(size, 0, channels);
    let chunk = null, offset = samples;
    node.onaudioprocess = (event) => {
      const out = [];
      for (let c = 0; c < channels; ++c) out.push(event.outputBuffer.getChannelData(c));
      for (let done = 0; done < size;) {
        if (offset === samples) {
          const buffer = program._web_audio_mix();
          if (!buffer) {
            for (const channel of out) channel.fill(0, done);
            return;
          }
          chunk = program.HEAP16.subarray(buffer >> 1, (buffer >> 1) + samples * channels);
          offset = 0;
        }
        const n = Math.min(size - done, samples - offset);
        for (let c = 0; c < channels; ++c) {
          const channel = out[c];
          for (let i = 0; i < n; ++i) channel[done + i] = chunk[(offset + i) * channels + c] / 32768;
        }
        done += n;
        offset += n;
      }
    };
    node.connect(output.destination);
    audio = { output, node };
    return 1;
  }
  function closeAudio() {
    if (audio) {
      audio.node.onaudioprocess = null;
      audio.node.disconnect();
      audio.output.close();
      audio = null;
    }
  }

  function runEnded(exitStatus) {
    state.phase = 'ended';
    state.exitStatus = exitStatus;
    document.body.classList.remove('running');
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    }
    if (exitStatus === 0) {
      status.textContent = stopAfter && state.frames >= stopAfter
        ? 'Stopped after frame ' + state.frames + '.'
        : 'The intro has ended. Reload the page to start it again.';
    } else if (!state.error) {
      status.textContent = 'The intro stopped with status ' + exitStatus + '. Reload the page to try again.';
    }
  }
  function reportError(message) {
    state.error = message;
    status.textContent = message;
    status.className = 'error';
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      enterFullScreen();
    }
  }
  function enterFullScreen() {
    const root = document.documentElement;
    if (!root.requestFullscreen || document.fullscreenElement) {
      return;
    }
    root.requestFullscreen().then(() => {
      // Where the browser allows it, Escape then reaches the intro instead of only leaving full screen.
      if (navigator.keyboard && navigator.keyboard.lock) {
        navigator.keyboard.lock(['Escape']).catch(() => {});
      }
    }, () => {});
  }

  let program = null, startWanted = false, startByClick = false;
  function start(byClick) {
    if (state.phase === 'loading') {
      startWanted = true;
      startByClick = byClick;
      status.textContent = 'Loading… the intro starts as soon as it is ready.';
      return;
    }
    if (state.phase !== 'ready') {
      return;
    }
    state.phase = 'running';
    status.textContent = '';
    document.body.classList.add('running');
    if (byClick) {
      enterFullScreen();
    }
    program.callMain([]);
  }

  window.addEventListener('click', () => {
    if (audio && audio.output.state === 'suspended') audio.output.resume();
    start(true);
  });
  window.addEventListener('keydown', (event) => {
    if (event.repeat) {
      return;
    }
    if (audio && audio.output.state === 'suspended') audio.output.resume();
    if (event.code === 'KeyF' && state.phase !== 'loading') {
      toggleFullScreen();
    }
    if (state.phase === 'running') {
      keys.push(1 << 16 | symbolOf(event));
    } else {
      start(false);
    }
    if (['Escape', 'Space', 'Tab', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'].includes(event.code)) {
      event.preventDefault();
    }
  });
  window.addEventListener('keyup', (event) => {
    if (state.phase === 'running') {
      keys.push(symbolOf(event));
    }
  });

  // The program and the data files load at once; a file that cannot be fetched is left out, and
  // the program then says which one it cannot use.
  const dataFiles = ['gfx.dat', 'hm.dat', 'music.dat'].map((name) =>
    fetch(name)
      .then((response) => response.ok ? response.arrayBuffer() : Promise.reject(new Error(response.status + ' ' + response.statusText)))
      .then((bytes) => [name, new Uint8Array(bytes)], (why) => {
        console.warn('cannot fetch ' + name + ': ' + why.message);
        return [name, null];
      }));
  const module = {
    page: { showScreen, nextKey, gamepadButtons, openAudio, closeAudio, frameShown, frameBegins, runEnded, reportError },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
  Promise.all([createDemo(module), Promise.all(dataFiles)]).then(([loaded, files]) => {
    program = loaded;
    for (const [name, bytes] of files) {
      if (bytes) program.FS.writeFile(name, bytes);
    }
    state.phase = 'ready';
    status.textContent = 'Click (or press a key) to start. F: full screen. Escape: end.';
    if (stopAfter || startWanted) {
      start(startWanted && startByClick);
    }
  }, (why) => {
    reportError('demo: cannot load the program: ' + why);
    state.phase = 'ended';
  });
})();
