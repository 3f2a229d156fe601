// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The page's sound on the audio thread (AudioWorklet, in secure pages): plays the chunks of
// SDL's mixed sound that demo.js posts, each an array of one Float32Array per channel, in
// order. It asks for `ahead` chunks at the start and for one more as it finishes each, so
// that many wait while the program sleeps between frames. A quantum it has nothing for after
// the first chunk is an underrun: silence, counted and reported with the next request.
'use strict';
class DemoOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.queue = [];
    this.chunk = null;
    this.offset = 0;
    this.started = false;
    this.underruns = 0;
    this.port.onmessage = (event) => { this.queue.push(event.data); };
    this.port.postMessage({ want: options.processorOptions.ahead, underruns: 0 });
  }

  process(inputs, outputs) {
    const out = outputs[0], frames = out[0].length;
    for (let done = 0; done < frames;) {
      if (!this.chunk) {
        if (!this.queue.length) {
          for (const channel of out) channel.fill(0, done);
          if (this.started) {
            this.underruns += 1;
            this.port.postMessage({ want: 0, underruns: this.underruns });
          }
          return true;
        }
        this.chunk = this.queue.shift();
        this.offset = 0;
        this.started = true;
      }
      const length = this.chunk[0].length, n = Math.min(frames - done, length - this.offset);
      for (let c = 0; c < out.length; ++c) {
        out[c].set(this.chunk[c].subarray(this.offset, this.offset + n), done);
      }
      done += n;
      this.offset += n;
      if (this.offset === length) {
        this.chunk = null;
        this.port.postMessage({ want: 1, underruns: this.underruns });
      }
    }
    return true;
  }
}
registerProcessor('demo-output', DemoOutput);
