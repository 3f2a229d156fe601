// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The web page's side of the run: the desktop's rules (a 20 ms pause after every frame, a
// plain end), with the page told what happens. The page's side is ports/web/library_web.js.
#include "runtime.h"

#include <stdio.h>
#include <stdlib.h>

extern "C" {
int web_frame_shown(void);        // after every flip: what to do next (below)
void web_frame_begins(void);      // when the next frame's work begins
void web_run_ended(int status);
void web_report_error(const char* message);
}

// The page's answers to a shown frame: a test page (index.html?frame=N) draws its frames
// without the pause and keeps the Nth.
enum { webPause = 0, webNoPause = 1, webStop = 2 };

void pauseAfterFrame()
{
    const int next = web_frame_shown();
    if (next == webStop)
        exit(shutDownIntro());
    if (next == webPause)
        SDL_Delay(20);
    web_frame_begins();
}

int endRun(int status)
{
    web_run_ended(status);
    return status;
}

void reportError(const char* message)
{
    fprintf(stderr, "%s\n", message);
    web_report_error(message);
}
