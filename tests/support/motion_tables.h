// The real motion tables, filled once for all the tests of a program.
#pragma once

#include "motion.h"

const MotionTables& filledMotionTables();
