// Runs the real program of this build in a folder of its own, with the probe preloaded.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct ProgramRun {
    int exitStatus = -1;  // -1 when it did not exit by itself (killed after the time limit)
    bool timedOut = false;
    std::string errorOutput;
    std::vector<std::string> trace;  // the probe's call trace, one call a line
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// A fresh temporary folder, removed when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Runs `command` (the build's program unless given) with the working directory `folder`,
// SDL's dummy drivers, libmikmod's no-sound driver, the probe preloaded and `extra` added
// to the environment.
ProgramRun runProgram(const std::filesystem::path& folder, const Environment& extra,
                      const std::vector<std::string>& command = {}, int timeLimitSeconds = 60);

// Writes a working gfx.dat and hm.dat (and no music.dat) into `folder`.
void writeWorkingBitmaps(const std::filesystem::path& folder);

std::string readText(const std::string& path);
