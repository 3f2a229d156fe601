// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
#include "support/asset_tools.h"

#include <cstdlib>
#include <filesystem>

#include "support/files.h"

// Runs an asset tool through the shell into a temporary folder, then compares what it wrote with
// the files under DEMO_SOURCE_DIR. The first failure ends the check with a message, and the folder
// goes with its object on every return.
std::string repositoryPath(const std::string& relative)
{
    return std::string(DEMO_SOURCE_DIR) + "/" + relative;
}

::testing::AssertionResult toolRemakesCommittedFiles(const std::string& tool, const std::vector<std::string>& arguments,
                                                     const std::vector<std::string>& files)
{
    TempFolder folder;
    // The tool finds its output's parent folders already made.
    for (const std::string& file : files)
        std::filesystem::create_directories((folder.path() / file).parent_path());
    std::string command = "'" + std::string(DEMO_TOOLS_DIR) + "/" + tool + "'";
    for (std::string argument : arguments) {
        // Only a leading OUT is replaced: OUT/data becomes the folder's path plus /data.
        if (argument.rfind("OUT", 0) == 0)
            argument = folder.path().string() + argument.substr(3);
        command += " '" + argument + "'";
    }
    if (std::system(command.c_str()) != 0)
        return ::testing::AssertionFailure() << "failed: " << command;
    for (const std::string& file : files) {
        const std::string committed = readText(repositoryPath(file));
        // readText gives "" for an unreadable file too, so without this a file missing on both
        // sides would compare equal.
        if (committed.empty())
            return ::testing::AssertionFailure() << file << " is missing or empty";
        if (readText(folder.file(file)) != committed)
            return ::testing::AssertionFailure() << file << " is not what " << tool << " writes: run it again and commit";
    }
    return ::testing::AssertionSuccess();
}
