// Entry point of both programs.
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
