// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Entry point of every program: demo-handheld, demo-desktop and demo-web.
#include "runtime.h"

int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    Intro intro;
    startIntro(intro);
    while (runFrame(intro)) {
    }
    return shutDownIntro();
}
