// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// rand() with values a test chooses. This program's own rand() stands in for the C library's,
// for the module's calls too: it gives the C library's numbers unless a ScriptedRand is
// alive, which hands out its values in turn and counts the calls.
#pragma once

#include <vector>

class ScriptedRand {
public:
    explicit ScriptedRand(std::vector<int> values);
    ~ScriptedRand();
    ScriptedRand(const ScriptedRand&) = delete;
    ScriptedRand& operator=(const ScriptedRand&) = delete;

    // How many times rand() was called while this was alive.
    int calls() const { return calls_; }

private:
    friend int scriptedRand();
    std::vector<int> values_;
    int calls_ = 0;
};
