// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// demo-web's calls to its page, linked into demo-web.js (emcc --js-library): from SDL's web
// drivers (ports/web/) and src/runtime_web.cpp. Each passes the call on to the page
// object that ports/web/demo.js hands to the module as Module.page.
mergeInto(LibraryManager.library, {
  web_show_screen: function (pixels, width, height, pitch) {
    Module['page'].showScreen(pixels, width, height, pitch);
  },
  web_next_key: function () {
    return Module['page'].nextKey();
  },
  web_gamepad_buttons: function () {
    return Module['page'].gamepadButtons();
  },
  web_audio_open: function (freq, channels, samples) {
    return Module['page'].openAudio(freq, channels, samples);
  },
  web_audio_close: function () {
    Module['page'].closeAudio();
  },
  web_frame_shown: function () {
    return Module['page'].frameShown();
  },
  web_frame_begins: function () {
    Module['page'].frameBegins();
  },
  web_run_ended: function (status) {
    Module['page'].runEnded(status);
  },
  web_report_error: function (message) {
    Module['page'].reportError(UTF8ToString(message));
  },
});
