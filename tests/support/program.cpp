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

#include "support/bmp.h"

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "demo-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ProgramRun runProgram(const std::filesystem::path& folder, const Environment& extra,
                      const std::vector<std::string>& command, int timeLimitSeconds)
{
    const std::string errorFile = (folder / "stderr.txt").string();
    const std::string traceFile = (folder / "trace.txt").string();
    std::vector<std::string> args = command.empty() ? std::vector<std::string>{DEMO_PROGRAM} : command;

    const pid_t child = fork();
    if (child == 0) {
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
        for (const auto& [name, value] : extra)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }

    ProgramRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeLimitSeconds);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!run.timedOut && WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    run.errorOutput = readText(errorFile);
    std::istringstream lines(readText(traceFile));
    for (std::string line; std::getline(lines, line);)
        run.trace.push_back(line);
    return run;
}

void writeWorkingBitmaps(const std::filesystem::path& folder)
{
    BmpImage logo = solidImage(150, 240, 0xFF00FF);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            logo.pixels[size_t(y) * 150 + x] = 0x20C040;
    writeFile((folder / "gfx.dat").string(), encodeBmp(logo));
    writeFile((folder / "hm.dat").string(),
              encodeBmp(heightMapImage(300, 300, [](int row, int column) { return uint8_t((row * 7 + column * 3) & 0xFF); })));
}
