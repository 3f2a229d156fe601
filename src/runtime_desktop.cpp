// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The desktop's side of the run: at most 50 frames a second, and a plain exit at the end.
#include "runtime.h"

#include <stdio.h>
#ifdef _WIN32
#include <windows.h>
#endif

void pauseAfterFrame()
{
    SDL_Delay(20);
}

int endRun(int status)
{
    return status;
}

// A Windows program of the windowed subsystem has no console: there the message box is
// what the viewer sees, and standard error goes to SDL's stderr.txt.
void reportError(const char* message)
{
    fprintf(stderr, "%s\n", message);
#ifdef _WIN32
    MessageBoxA(NULL, message, "demo", MB_OK | MB_ICONERROR);
#endif
}
