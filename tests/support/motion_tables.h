// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
// The real motion tables, filled once for all the tests of a program.
#pragma once

#include "motion.h"

const MotionTables& filledMotionTables();
