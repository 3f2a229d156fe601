// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Runs demo-web in headless Chromium for web.py beside it and prints its figures as JSON:
//   node bench/measure/web.js PAGE_URL SECONDS
// The page is opened in a new browser (nothing cached): the times from the start of the load
// to the poster shown and to the page ready, and the files the page asked for. The intro is then
// started with a click (its sound playing, as Chromium is started without its autoplay
// restriction), a second after ready, as a visitor looks at the poster first: the time from
// the click to the first frame on the canvas. It is measured over SECONDS from its 50th frame:
// frames shown a second, and each frame's work from the end of its pause to the frame shown,
// of which the canvas took "showMs".
'use strict';
const path = require('path');
const { Browser } = require(path.join(__dirname, '..', '..', 'tests', 'system', 'lib', 'chromium.js'));

const [url, seconds] = process.argv.slice(2);
const figures = '({ frames: demoPage.frames, shown: demoPage.lastShown, work: demoPage.workMs, show: demoPage.showMs })';

(async () => {
  const browser = Browser.launch(['--autoplay-policy=no-user-gesture-required']);
  try {
    const page = await browser.newPage();
    const files = new Set();  // every file the browser fetched for the page, its own requests too
    browser.listeners.push((message) => {
      if (message.method === 'Network.responseReceived') files.add(message.params.response.url);
    });
    await page.send('Network.enable');
    await page.goto(url);
    await page.waitFor("window.demoPage && demoPage.phase === 'ready'", 60, 'the page to load');
    await page.waitFor('demoPage.posterShown', 30, 'the poster');
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await page.click(480, 360);
    await page.waitFor('demoPage.frames >= 50', 60, 'the intro to run');
    const start = await page.evaluate(`({
      poster: demoPage.posterShown, ready: demoPage.readyAt, first: demoPage.firstShown - demoPage.startAsked,
    })`);
    const before = await page.evaluate(figures);
    await new Promise((resolve) => setTimeout(resolve, Number(seconds) * 1000));
    const after = await page.evaluate(figures);
    const frames = after.frames - before.frames;
    console.log(JSON.stringify({
      poster_ms: start.poster,
      ready_ms: start.ready,
      first_frame_ms: start.first,
      files: [...files],
      frames,
      fps: frames * 1000 / (after.shown - before.shown),
      work_ms: (after.work - before.work) / frames,
      show_ms: (after.show - before.show) / frames,
    }));
  } finally {
    await browser.close();
  }
})().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
