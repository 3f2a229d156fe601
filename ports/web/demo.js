// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The page of demo-web. It shows the intro's first frame (poster.png) until the start, loads
// the program (demo-web.js, demo-web.wasm) and its three data files, starts the intro on the
// first click, tap or key (browsers allow sound only after one), shows each flipped screen on
// the canvas, hands keys and the first gamepad to SDL, plays SDL's sound through Web Audio and
// says how the run ended. index.html?frame=N draws the first N frames without the pause after
// each and keeps the Nth on the canvas (for tests and screenshots); ?audio=script plays the
// sound as a page that is not secure does. Opened from disk (a file: address), where a page
// may load scripts but fetch nothing, it takes the program, the data files and the worklet's
// code from demo-disk.js instead.
'use strict';
(function () {
  let canvas = document.getElementById('screen');
  const status = document.getElementById('status');
  let context = canvas.getContext('2d', { alpha: false });
  const options = new URLSearchParams(location.search);
  const onDisk = location.protocol === 'file:';
  const stopAfter = Math.max(0, parseInt(options.get('frame'), 10) || 0);

  // What the tests and the benchmark read.
  const state = window.demoPage = {
    phase: 'loading',   // then ready, running, ended
    frames: 0,          // frames shown, one per flip of the frame loop
    exitStatus: null,
    error: null,
    posterShown: 0,     // performance.now() when the poster, the first frame and the last
    firstShown: 0,      // one were shown, when the page was ready and when it was asked to
    lastShown: 0,       // start (the click's or key's time)
    readyAt: 0,
    startAsked: 0,
    audioPath: null,    // how the sound plays: 'worklet' or 'script' (below)
    underruns: 0,       // the worklet's quanta without sound since it started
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

  // A 16-bit screen in the program's memory into `words`, RGBA words, row after row.
  function convertScreen(words, pixels, width, height, pitch) {
    // two pixels a read where rows start on a 4-byte boundary (SDL's 320-pixel screen)
    const table = rgbOf;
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
  }

  // From disk the poster is another origin's picture and taints the canvas, which the page's
  // own frames then replace: they go to a fresh one.
  let tainted = false;
  let image = null, imageWords = null;
  function showScreen(pixels, width, height, pitch) {
    const began = performance.now();
    if (tainted) {
      const fresh = canvas.cloneNode(false);
      canvas.replaceWith(fresh);
      canvas = fresh;
      context = canvas.getContext('2d', { alpha: false });
      tainted = false;
    }
    if (!image || image.width !== width || image.height !== height) {
      canvas.width = width;
      canvas.height = height;
      image = context.createImageData(width, height);
      imageWords = new Uint32Array(image.data.buffer);
      fitCanvas();
    }
    convertScreen(imageWords, pixels, width, height, pitch);
    context.putImageData(image, 0, 0);
    if (state.frames) {
      state.showMs += performance.now() - began;
    }
  }

  // The picture at the largest whole multiple of its size (in device pixels) that fits the
  // window; at the largest size that fits, nearest neighbour, on a phone-sized screen (its
  // shorter side at most 500 CSS pixels), where a whole multiple would waste much of it, and in
  // a window smaller than the picture. The page's black is around it.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    let scale = Math.min(window.innerWidth * ratio / canvas.width, window.innerHeight * ratio / canvas.height);
    if (scale >= 1 && Math.min(window.innerWidth, window.innerHeight) > 500) {
      scale = Math.floor(scale);
    }
    canvas.style.width = (canvas.width * scale / ratio) + 'px';
    canvas.style.height = (canvas.height * scale / ratio) + 'px';
  }
  window.addEventListener('resize', fitCanvas);
  fitCanvas();

  // Until the start, the intro's first frame as the program drew it when the page was built.
  const poster = new Image();
  poster.onload = () => {
    if (state.phase === 'loading' || state.phase === 'ready') {
      context.drawImage(poster, 0, 0);
      tainted = onDisk;
      state.posterShown = performance.now();
    }
  };
  poster.src = 'poster.png';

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

  // SDL's sound through Web Audio at SDL's own rate, in chunks of SDL's buffer (SDL_mixer's
  // 1024 sample frames), each mixed by the program's callback when the output asks for it, which
  // is while the program sleeps. In a secure page (https, localhost, 127.0.0.1) an AudioWorklet
  // (audio_worklet.js) plays them on the audio thread and asks for them ahead; elsewhere, where
  // there is none, a ScriptProcessorNode asks for each as it plays.
  const chunksAhead = 16;  // 0.74 s at 22050 Hz: the page's thread may be late by that much
  const worklet = options.get('audio') !== 'script' && window.isSecureContext && !!window.AudioWorkletNode;
  // Its code is fetched with the page's files, so that starting the sound fetches nothing
  // (from disk, demo-disk.js brings it).
  let workletCode = 'audio_worklet.js';
  if (worklet && !onDisk) {
    fetch(workletCode).then((response) => response.ok ? response.blob() : null).then((code) => {
      if (code) workletCode = URL.createObjectURL(code);
    }, () => {});
  }
  state.audioPath = worklet ? 'worklet' : 'script';
  let audio = null;

  // The next chunk, one Float32Array per channel; null once SDL's audio is closed.
  function mixChunk(channels, samples) {
    const buffer = program._web_audio_mix();
    if (!buffer) {
      return null;
    }
    const pcm = program.HEAP16.subarray(buffer >> 1, (buffer >> 1) + samples * channels), chunk = [];
    for (let c = 0; c < channels; ++c) {
      const channel = new Float32Array(samples);
      for (let i = 0; i < samples; ++i) channel[i] = pcm[i * channels + c] / 32768;
      chunk.push(channel);
    }
    return chunk;
  }

  // Making the output (an AudioContext) keeps the page's thread from a few milliseconds to a
  // second (while the browser starts its audio service), so it is made once the first frame is
  // on the screen (after the next animation frame, or a little later in a hidden page, which
  // has none). SDL's sound waits meanwhile: the callback runs only when the output asks.
  function openAudio(rate, channels, samples) {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      return 0;
    }
    const opened = audio = { output: null, node: null };
    const makeOutput = () => {
      if (audio !== opened || opened.output) {
        return;
      }
      try {
        opened.output = new Context({ sampleRate: rate });
      } catch (e) {
        console.warn('no sound at ' + rate + ' Hz: ' + e);
        audio = null;
        return;
      }
      playAudio(opened, channels, samples);
    };
    requestAnimationFrame(() => setTimeout(makeOutput));
    setTimeout(makeOutput, 100);
    return 1;
  }

  function playAudio(opened, channels, samples) {
    const output = opened.output;
    const playThroughScript = () => {
      if (audio === opened) {
        opened.node = scriptOutput(output, channels, samples);
        state.audioPath = 'script';
      }
    };
    if (!worklet) {
      playThroughScript();
      return;
    }
    output.audioWorklet.addModule(workletCode).then(() => {
      if (audio !== opened) {
        return;
      }
      const node = new AudioWorkletNode(output, 'demo-output', {
        numberOfInputs: 0, outputChannelCount: [channels], processorOptions: { ahead: chunksAhead },
      });
      node.port.onmessage = (event) => {
        state.underruns = event.data.underruns;
        for (let i = 0; i < event.data.want && audio === opened; ++i) {
          const chunk = mixChunk(channels, samples);
          if (!chunk) {
            return;
          }
          node.port.postMessage(chunk, chunk.map((channel) => channel.buffer));
        }
      };
      node.connect(output.destination);
      opened.node = node;
    }).catch((why) => {
      console.warn('no AudioWorklet (' + why + '), the sound plays through a ScriptProcessorNode');
      playThroughScript();
    });
  }

  function scriptOutput(output, channels, samples) {
    let size = 256;
    while (size < samples && size < 16384) size *= 2;
    const node = output.createScriptProcessor(size, 0, channels);
    let chunk = null, offset = samples;
    node.onaudioprocess = (event) => {
      const out = [];
      for (let c = 0; c < channels; ++c) out.push(event.outputBuffer.getChannelData(c));
      for (let done = 0; done < size;) {
        if (offset === samples) {
          chunk = mixChunk(channels, samples);
          if (!chunk) {
            for (const channel of out) channel.fill(0, done);
            return;
          }
          offset = 0;
        }
        const n = Math.min(size - done, samples - offset);
        for (let c = 0; c < channels; ++c) out[c].set(chunk[c].subarray(offset, offset + n), done);
        done += n;
        offset += n;
      }
    };
    node.connect(output.destination);
    return node;
  }

  function closeAudio() {
    if (audio) {
      if (audio.node) {
        audio.node.onaudioprocess = null;
        audio.node.disconnect();
      }
      if (audio.output) {
        audio.output.close();
      }
      audio = null;
    }
  }

  function runEnded(exitStatus) {
    state.phase = 'ended';
    state.exitStatus = exitStatus;
    document.body.classList.replace('running', 'ended');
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
  function start(byClick, asked) {
    if (state.phase === 'loading') {
      startWanted = true;
      startByClick = byClick;
      state.startAsked = asked;
      status.textContent = 'Loading… the intro starts as soon as it is ready.';
      return;
    }
    if (state.phase !== 'ready') {
      return;
    }
    if (!state.startAsked) {
      state.startAsked = asked;
    }
    state.phase = 'running';
    status.textContent = '';
    document.body.classList.add('running');
    program.callMain([]);  // runs to the first frame's pause, or to the end
    if (byClick && state.phase === 'running') {
      enterFullScreen();
    }
  }

  function resumeAudio() {
    if (audio && audio.output && audio.output.state === 'suspended') audio.output.resume();
  }
  // A click, or a tap, which browsers turn into one.
  window.addEventListener('click', (event) => {
    resumeAudio();
    start(true, event.timeStamp);
  });
  window.addEventListener('keydown', (event) => {
    if (event.repeat) {
      return;
    }
    resumeAudio();
    if (event.code === 'KeyF' && state.phase !== 'loading') {
      toggleFullScreen();
    }
    if (state.phase === 'running') {
      keys.push(1 << 16 | symbolOf(event));
    } else {
      start(false, event.timeStamp);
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

  // A script of the page's, added to its head.
  function loadScript(name) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = name;
      script.onload = resolve;
      script.onerror = () => reject(new Error(name + ' cannot be loaded'));
      document.head.appendChild(script);
    });
  }

  // The program's code, compiled once for both instances below, and the data files, which load
  // at once. Served, a data file that cannot be fetched is left out, and the program then says
  // which one it cannot use.
  const dataNames = ['gfx.dat', 'hm.dat', 'music.dat'];
  let code, dataFiles;
  if (onDisk) {
    const carried = loadScript('demo-disk.js').then(() => {
      const disk = window.demoDisk, files = {};
      if (worklet) workletCode = 'data:text/javascript;charset=utf-8,' + encodeURIComponent(disk.worklet);
      return Promise.all(Object.keys(disk.files).map((name) =>
        unpack(disk.files[name], disk.deltas.includes(name)).then((bytes) => { files[name] = bytes; }))).then(() => files);
    });
    code = carried.then((files) => WebAssembly.compile(files['demo-web.wasm']));
    dataFiles = carried.then((files) => dataNames.map((name) => [name, files[name] || null]));
  } else {
    dataFiles = Promise.all(dataNames.map((name) =>
      fetch(name)
        .then((response) => response.ok ? response.arrayBuffer() : Promise.reject(new Error(response.status + ' ' + response.statusText)))
        .then((bytes) => [name, new Uint8Array(bytes)], (why) => {
          console.warn('cannot fetch ' + name + ': ' + why.message);
          return [name, null];
        })));
    code = fetch('demo-web.wasm').then((response) => {
      if (!response.ok) {
        throw new Error('demo-web.wasm: ' + response.status + ' ' + response.statusText);
      }
      const streamed = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response.clone())
        : Promise.reject(new Error('no streaming compilation'));
      return streamed.catch((why) => {
        console.warn('demo-web.wasm compiled only once it has all come (' + why + ')');
        return response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
      });
    });
  }
  // A file of demo-disk.js's: base64 of its gzip-compressed bytes, or of their differences.
  function unpack(text, differences) {
    const packed = atob(text), bytes = new Uint8Array(packed.length);
    for (let i = 0; i < packed.length; ++i) bytes[i] = packed.charCodeAt(i);
    const unpacked = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(unpacked).arrayBuffer().then((buffer) => {
      const file = new Uint8Array(buffer);
      if (differences) {
        for (let i = 1; i < file.length; ++i) file[i] += file[i - 1];
      }
      return file;
    });
  }
  function instanceOf(page, print, printErr) {
    return createDemo({
      page, print, printErr,
      instantiateWasm: (imports, receive) => {
        code.then((compiled) => WebAssembly.instantiate(compiled, imports)).then((instance) => receive(instance), cannotLoad);
        return {};
      },
    });
  }
  function withFiles(instance, files) {
    for (const [name, bytes] of files) {
      if (bytes) instance.FS.writeFile(name, bytes);
    }
    return instance;
  }

  // The browser compiles each function of the program as it first runs it, which took most of
  // the time from the click to the first frame. So while the page waits for the click, the
  // program's start runs once in an instance of its own, unseen and unheard, and ends after its
  // first frame; the instance the click starts shares the compiled code. (Not when the start
  // is already wanted: then it would only come first.)
  const unseen = {
    showScreen() {}, nextKey: () => -1, gamepadButtons: () => 0, openAudio: () => 1, closeAudio() {},
    frameShown: () => STOP, frameBegins() {}, runEnded() {}, reportError() {},
  };

  // The program's script is loaded from here: this small one runs first and shows the poster
  // without waiting for it.
  const programScript = loadScript('demo-web.js');
  const page = { showScreen, nextKey, gamepadButtons, openAudio, closeAudio, frameShown, frameBegins, runEnded, reportError };
  Promise.all([programScript, code, dataFiles]).then(([, , files]) =>
    Promise.all([instanceOf(page, (text) => console.log(text), (text) => console.error(text)),
                 stopAfter || startWanted ? null : instanceOf(unseen, () => {}, () => {})]).then(([loaded, rehearsal]) => {
      if (rehearsal && !startWanted) {
        withFiles(rehearsal, files).callMain([]);
      }
      program = withFiles(loaded, files);
    })).then(() => {
    // What the page does for the first frame runs once now too: its picture is made, the
    // script engine compiles the conversion, and the browser starts its pad service (its first
    // poll takes milliseconds).
    image = context.createImageData(canvas.width, canvas.height);
    imageWords = new Uint32Array(image.data.buffer);
    for (let i = 0; i < 3; ++i) convertScreen(imageWords, 0, canvas.width, canvas.height, canvas.width * 2);
    gamepadButtons();
    state.phase = 'ready';
    state.readyAt = performance.now();
    status.textContent = 'Click, tap or press a key to start. F: full screen. Escape: end.';
    if (stopAfter || startWanted) {
      start(startWanted && startByClick, performance.now());
    }
  }, cannotLoad);
  function cannotLoad(why) {
    if (state.phase !== 'loading') {
      return;
    }
    if (onDisk) {
      // A browser that refuses even demo-disk.js (or has no DecompressionStream): what the
      // visitor can do instead.
      console.warn('demo: cannot load the program from disk: ' + why);
      reportError('This browser does not play the intro opened from the disk. Serve its folder: run ' +
                  '"python3 -m http.server 8000 --bind 127.0.0.1" in it, then open http://127.0.0.1:8000/');
    } else {
      reportError('demo: cannot load the program: ' + why);
    }
    state.phase = 'ended';
    document.body.classList.add('ended');
  }
})();
