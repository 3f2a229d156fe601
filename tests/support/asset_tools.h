// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// Checks that an asset tool still writes the files committed in the repository.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Runs tools/<tool> with `arguments`, in which "OUT" stands for a fresh temporary folder,
// then compares each of `files` (paths relative to the repository root) as written below
// that folder with the committed one, byte for byte.
::testing::AssertionResult toolRemakesCommittedFiles(const std::string& tool, const std::vector<std::string>& arguments,
                                                     const std::vector<std::string>& files);

std::string repositoryPath(const std::string& relative);
