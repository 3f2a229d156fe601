// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The handheld's side of the run: no frame pacing, and the console's menu takes over at the end.
#include "runtime.h"

#include <stdio.h>
#include <unistd.h>

void pauseAfterFrame()
{
}

// Returns only if the menu program cannot be started.
int endRun(int status)
{
    chdir("/usr/gp2x");
    execl("/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu", static_cast<char*>(0));
    return status;
}

void reportError(const char* message)
{
    fprintf(stderr, "%s\n", message);
}
