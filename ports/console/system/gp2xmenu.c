// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
/* Stands in for the console's menu program at /usr/gp2x/gp2xmenu on the emulated board:
 * reports on the console how it was started, one "gp2xmenu:" line each for its working
 * folder, its argument count and every argument, then ends the board (qemu runs with
 * -no-reboot). Linked away from 0x10000, like init. */
#include <limits.h>
#include <stdio.h>
#include <sys/reboot.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    char folder[PATH_MAX] = "";
    int i;
    if (!getcwd(folder, sizeof folder))
        folder[0] = '\0';
    printf("gp2xmenu: cwd=%s\ngp2xmenu: argc=%d\n", folder, argc);
    for (i = 0; i < argc; ++i)
        printf("gp2xmenu: argv[%d]=%s\n", i, argv[i]);
    fflush(stdout);
    sync();
    reboot(RB_AUTOBOOT);
    return 1;
}
