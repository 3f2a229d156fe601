// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
/* The emulated board's init: sets up what the console's menu leaves a program it starts
 * and starts demo.gpe from its folder on the SD card, as the menu does. Talks to the host
 * through the serial ports: its lines on the console (the first port) start with "init:";
 * the second port carries the controls, 4-byte words of the console's controls device,
 * which it passes one by one to the program through a stand-in /dev/GPIO (a FIFO).
 *
 * Words on the kernel's command line after "--" change the world:
 *   nofb     no /dev/fb0          nodsp    no /dev/dsp
 *   busydsp  /dev/dsp held open by init, as by another program
 * When the program ends without handing over to the menu, or the menu stand-in returns,
 * init says so and restarts the board, which qemu's -no-reboot turns into its end.
 *
 * Linked away from 0x10000, where the program sits, so that a debugger's breakpoint at one
 * of the program's addresses stops in the program only. */
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/reboot.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#define FOLDER "/mnt/sd/demo"
#define PROGRAM FOLDER "/demo.gpe"
#define CONTROLS_PORT "/dev/ttyAMA1"

static void say(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    fputs("init: ", stdout);
    vprintf(format, args);
    putchar('\n');
    fflush(stdout);
    va_end(args);
}

static void end_board(void)
{
    sync();
    reboot(RB_AUTOBOOT);
    say("reboot failed: %s", strerror(errno));
    for (;;)
        pause();
}

static void mount_or_say(const char *type, const char *where)
{
    mkdir(where, 0755);
    if (mount(type, where, type, 0, NULL) != 0)
        say("cannot mount %s on %s: %s", type, where, strerror(errno));
}

/* The controls' stand-in: the FIFO's writer end opens once the program has opened the
 * device, which the host waits for ("controls device open"); then every word from the
 * serial port goes into the FIFO in one write, so that each read of the program gets one. */
static void relay_controls(void)
{
    struct termios raw;
    unsigned char word[4];
    size_t have = 0;
    int port = open(CONTROLS_PORT, O_RDONLY | O_NOCTTY), device;
    if (port < 0 || tcgetattr(port, &raw) != 0) {
        say("cannot use %s: %s", CONTROLS_PORT, strerror(errno));
        _exit(1);
    }
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(port, TCSANOW, &raw);
    tcflush(port, TCIFLUSH);
    device = open("/dev/GPIO", O_WRONLY);
    if (device < 0) {
        say("cannot open /dev/GPIO: %s", strerror(errno));
        _exit(1);
    }
    say("controls device open");
    for (;;) {
        ssize_t got = read(port, word + have, sizeof word - have);
        if (got <= 0) {
            if (got < 0 && errno == EINTR)
                continue;
            _exit(1);
        }
        have += (size_t)got;
        if (have == sizeof word) {
            if (write(device, word, sizeof word) != (ssize_t)sizeof word)
                say("cannot pass a word to /dev/GPIO: %s", strerror(errno));
            have = 0;
        }
    }
}

int main(int argc, char *argv[])
{
    int i, status, held = -1;
    pid_t program;
    char *const program_argv[] = {PROGRAM, NULL};

    mount_or_say("devtmpfs", "/dev");
    mount_or_say("proc", "/proc");
    mount_or_say("sysfs", "/sys");

    for (i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "nofb")) {
            if (unlink("/dev/fb0") != 0)
                say("cannot remove /dev/fb0: %s", strerror(errno));
        } else if (!strcmp(argv[i], "nodsp")) {
            if (unlink("/dev/dsp") != 0)
                say("cannot remove /dev/dsp: %s", strerror(errno));
        } else if (!strcmp(argv[i], "busydsp")) {
            if ((held = open("/dev/dsp", O_WRONLY)) < 0)
                say("cannot hold /dev/dsp: %s", strerror(errno));
        } else {
            say("unknown option %s", argv[i]);
        }
    }
    if (held >= 0)
        say("holding /dev/dsp");

    if (mkfifo("/dev/GPIO", 0666) != 0)
        say("cannot make /dev/GPIO: %s", strerror(errno));
    else if (fork() == 0)
        relay_controls();

    say("starting %s", PROGRAM);
    program = fork();
    if (program == 0) {
        if (chdir(FOLDER) != 0)
            say("cannot enter %s: %s", FOLDER, strerror(errno));
        execv(PROGRAM, program_argv);
        say("cannot start %s: %s", PROGRAM, strerror(errno));
        _exit(127);
    }
    while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        say("the program ended on signal %d", WTERMSIG(status));
    else
        say("the program ended with status %d", WEXITSTATUS(status));
    end_board();
    return 0;
}
