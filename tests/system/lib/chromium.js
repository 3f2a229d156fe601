// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Headless Chromium driven over the DevTools protocol through a pipe (--remote-debugging-pipe:
// commands on its descriptor 3, replies and events on 4, each a JSON text ending in a NUL), so
// no port is opened and no npm package is needed. Used by the web build's test and benchmark.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

class Browser {
  // extraArguments: more Chromium switches. A fresh profile each time, removed at close.
  static launch(extraArguments = []) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'demo-chromium-'));
    const switches = [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      '--user-data-dir=' + profile, '--remote-debugging-pipe', '--window-size=960,720',
      ...extraArguments, 'about:blank',
    ];
    // A process group of its own: closing ends the browser's helper processes too.
    const child = spawn(process.env.CHROMIUM || 'chromium', switches,
                        { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
    return new Browser(child, profile);
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.log = '';
    child.stderr.on('data', (data) => { this.log = (this.log + data).slice(-4000); });
    let pending = '';
    child.stdio[4].on('data', (data) => {
      pending += data;
      let end;
      while ((end = pending.indexOf('\0')) >= 0) {
        const message = JSON.parse(pending.slice(0, end));
        pending = pending.slice(end + 1);
        this.receive(message);
      }
    });
    this.exited = new Promise((resolve) => child.on('exit', resolve));
    this.exited.then(() => {
      for (const { reject } of this.waiting.values()) reject(new Error('Chromium ended: ' + this.log));
      this.waiting.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const call = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (message.error) {
        call.reject(new Error(call.method + ': ' + message.error.message));
      } else {
        call.resolve(message.result);
      }
    } else {
      for (const listener of this.listeners) listener(message);
    }
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // A new window (shown, as a tab in front is); `beforeLoad` is script run in every document
  // of it before the page's own.
  async newPage(beforeLoad = null) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank', newWindow: true });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    this.listeners.push((message) => {
      if (message.sessionId === sessionId) page.event(message);
    });
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Log.enable');
    if (beforeLoad) {
      await page.send('Page.addScriptToEvaluateOnNewDocument', { source: beforeLoad });
    }
    return page;
  }

  async close() {
    try {
      process.kill(-this.child.pid, 'SIGKILL');
    } catch (e) {
      // already gone
    }
    await this.exited;
    fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 10 });
  }
}

class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.console = [];
    this.warnings = [];  // the browser's warnings and errors about the page: failed requests, deprecations
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  event(message) {
    if (message.method === 'Runtime.consoleAPICalled') {
      this.console.push(message.params.args.map((a) => a.value !== undefined ? a.value : a.description).join(' '));
    } else if (message.method === 'Runtime.exceptionThrown') {
      const details = message.params.exceptionDetails;
      this.console.push('exception: ' + (details.exception ? details.exception.description : details.text));
    } else if (message.method === 'Log.entryAdded') {
      const entry = message.params.entry;
      if (entry.level === 'warning' || entry.level === 'error') {
        this.warnings.push(entry.source + ' ' + entry.level + ': ' + entry.text + (entry.url ? ' (' + entry.url + ')' : ''));
      }
    }
  }

  async goto(url) {
    await this.send('Page.navigate', { url });
  }

  async close() {
    await this.browser.send('Target.closeTarget', { targetId: this.targetId });
  }

  // The value of a JavaScript expression in the page (awaited when it is a promise).
  async evaluate(expression) {
    const reply = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (reply.exceptionDetails) {
      const shown = expression.length > 120 ? expression.slice(0, 120) + '…' : expression;
      throw new Error(shown + ': ' + (reply.exceptionDetails.exception
        ? reply.exceptionDetails.exception.description : reply.exceptionDetails.text));
    }
    return reply.result.value;
  }

  // Polls an expression until it is truthy; returns its value.
  async waitFor(expression, seconds, what) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      let value = null;
      try {
        value = await this.evaluate(expression);
      } catch (e) {
        // the page may be between documents
      }
      if (value) return value;
      if (Date.now() > until) {
        throw new Error('timed out after ' + seconds + ' s waiting for ' + (what || expression) +
                        '; page console: ' + this.console.slice(-10).join(' | '));
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  async key(type, code, key, keyCode) {
    await this.send('Input.dispatchKeyEvent', { type, code, key, windowsVirtualKeyCode: keyCode });
  }

  async click(x, y) {
    for (const type of ['mousePressed', 'mouseReleased']) {
      await this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
    }
  }

  // A finger's tap; the page needs touch on (phone()).
  async tap(x, y) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // The page as a phone shows it: a width x height CSS-pixel screen of `ratio` device pixels
  // each, with touch.
  async phone(width, height, ratio) {
    await this.send('Emulation.setDeviceMetricsOverride', {
      width, height, deviceScaleFactor: ratio, mobile: true,
      screenOrientation: width > height ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 },
    });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }
}

module.exports = { Browser };
