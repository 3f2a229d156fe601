# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# This machine's own compiler, with SDL and libmikmod from a prefix (DEMO_CROSS_PREFIX) built
# in the console's configuration and linked statically: demo-handheld as the console has it,
# to be measured here (ports/native-static/build.sh).
include(${CMAKE_CURRENT_LIST_DIR}/../cross-prefix.cmake)
