// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
#include "support/program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/audio.h"
#include "support/bmp.h"
#include "support/module.h"

// Runs the program in a child process and collects its exit status, error output and probe trace
// for the tests. The child moves into the folder, sets up its environment and replaces itself with
// the command, while the parent polls until it ends or the time limit passes. Only then are the
// output files read, so they are complete. The folder must be an absolute path, because the child
// opens its error file by that path after moving into it. The other functions fill such a folder,
// start common kinds of run or read the results.
ProgramRun runProgram(const std::filesystem::path& folder, const Environment& extra,
                      const std::vector<std::string>& command, int timeLimitSeconds)
{
    const std::string errorFile = (folder / "stderr.txt").string();
    const std::string traceFile = (folder / "trace.txt").string();
    std::vector<std::string> args = command.empty() ? std::vector<std::string>{DEMO_PROGRAM} : command;

    const pid_t child = fork();
    if (child == 0) {
        // The child leaves through _exit, so it neither flushes the test program's copied buffers
        // nor runs its exit handlers. The parent sees 125 for a folder it cannot enter and 127 for
        // a command it cannot start.
        if (chdir(folder.c_str()) != 0)
            _exit(125);
        const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("LD_PRELOAD", DEMO_PROBE, 1);
        setenv("DEMO_PROBE_TRACE", traceFile.c_str(), 1);
        // libmikmod's automatic choice depends on the machine; the tests pick its
        // no-sound driver unless they ask for another.
        setenv("DEMO_PROBE_MIKMOD_DRIVER", "nosound", 1);
        // Set last and with overwriting on, so a test's values replace the defaults above.
        for (const auto& [name, value] : extra)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        // execv needs the closing null and does not search PATH, so the command's first item must
        // be a path.
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }

    ProgramRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeLimitSeconds);
    // With WNOHANG, 0 means that the child is still running; the loop looks again every 5 ms.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // This wait collects the killed child, which would otherwise stay behind as a zombie.
            waitpid(child, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child ended by a signal of its own keeps exitStatus -1 with timedOut false, which tells a
    // crash from a timeout.
    if (!run.timedOut && WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    run.errorOutput = readText(errorFile);
    std::istringstream lines(readText(traceFile));
    for (std::string line; std::getline(lines, line);)
        run.trace.push_back(line);
    return run;
}

ProgramRun runFrames(const TempFolder& folder, int frames, Environment extra, int timeLimitSeconds)
{
    // Added after the caller's entries, so this frame count wins over an earlier one of the same
    // name.
    extra.push_back({"DEMO_PROBE_QUIT_AFTER", std::to_string(frames)});
    return runProgram(folder.path(), extra, {}, timeLimitSeconds);
}

testing::AssertionResult endedWith(const ProgramRun& run, int status)
{
    // Checked first, since a timed-out run also has exitStatus -1 and would otherwise be reported
    // as a wrong status.
    if (run.timedOut)
        return testing::AssertionFailure() << "the program did not end; its error output: " << run.errorOutput;
    if (run.exitStatus != status)
        return testing::AssertionFailure() << "the program ended with status " << run.exitStatus << ", not " << status
                                           << "; its error output: " << run.errorOutput;
    return testing::AssertionSuccess();
}

void writeWorkingBitmaps(const std::filesystem::path& folder)
{
    BmpImage logo = solidImage(150, 240, 0xFF00FF);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            logo.pixels[size_t(y) * 150 + x] = 0x20C040;
    writeFile((folder / "gfx.dat").string(), encodeBmp(logo));
    // The mask wraps the heights: row 40, column 10 gives 280 + 30 = 310, stored as 54.
    writeFile((folder / "hm.dat").string(),
              encodeBmp(heightMapImage(300, 300, [](int row, int column) { return uint8_t((row * 7 + column * 3) & 0xFF); })));
}

void copyShippedData(const TempFolder& folder, bool withMusic)
{
    for (const char* name : {"gfx.dat", "hm.dat", "music.dat"})
        if (withMusic || std::string(name) != "music.dat")
            std::filesystem::copy_file(std::filesystem::path(DEMO_SOURCE_DIR) / "data" / name, folder.path() / name);
}

std::vector<ReportLine> probeReport(const std::string& path)
{
    std::vector<ReportLine> lines;
    std::istringstream text(readText(path));
    for (std::string line; std::getline(text, line);) {
        ReportLine items;
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            // "fills=8217" becomes the key fills with 8217. Without an equals sign, equals + 1
            // wraps to 0, so stoull gets the whole word and throws if that does not start with a
            // number.
            const size_t equals = word.find('=');
            items[word.substr(0, equals)] = std::stoull(word.substr(equals + 1));
        }
        lines.push_back(items);
    }
    return lines;
}

ProgramRun runWithShortModule(const TempFolder& folder, int frames)
{
    // Writes no music.dat, so the module is added separately before the run.
    writeWorkingBitmaps(folder.path());
    writeFile(folder.file("music.dat"), tinyModule(2));
    return runFrames(folder, frames, audioWriter(folder).environment);
}
