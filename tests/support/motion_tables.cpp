// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
#include "support/motion_tables.h"

#include <memory>

// Fills one set of motion tables on the first call and hands later callers the same const object.
const MotionTables& filledMotionTables()
{
    static const std::unique_ptr<MotionTables> filled = [] {
        auto tables = std::make_unique<MotionTables>();
        fillMotionTables(*tables);
        return tables;
    }();
    return *filled;
}
