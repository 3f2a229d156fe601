// The real program run whole, with SDL's dummy drivers and the probe tracing its calls.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/program.h"

namespace {

TEST(Program, TraceProbe)
{
    TempFolder folder;
    writeWorkingBitmaps(folder.path());
    const ProgramRun run = runProgram(folder.path(), {{"DEMO_PROBE_QUIT_AFTER", "2"}});
    for (auto& l : run.trace) std::printf("%s\n", l.c_str());
    std::printf("status %d err=%s\n", run.exitStatus, run.errorOutput.c_str());
}

}  // namespace
