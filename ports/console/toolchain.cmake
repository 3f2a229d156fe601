# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# The console itself (ARM920T, a 2.4-series kernel) from Debian's packages: Debian's ARM
# cross compiler for ARMv4T and the old ARM ABI, with dietlibc, through the compiler
# wrappers console-gcc and console-g++ that ports/console/build.sh writes into the
# prefix's bin/ (on PATH while it builds). SDL and libmikmod come from the same prefix.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER console-gcc)
set(CMAKE_CXX_COMPILER console-g++)
include(${CMAKE_CURRENT_LIST_DIR}/../cross-prefix.cmake)
# The probe linked into demo-handheld-probed takes its times from gettimeofday and
# getrusage: a 2.4 kernel has no clock_gettime.
set(DEMO_PROBE_DEFINITIONS DEMO_PROBE_OLD_KERNEL)
# The wrappers link the console's runtime into every program: a change to it relinks them.
set(DEMO_LINK_DEPENDS "${DEMO_CROSS_PREFIX}/diet/lib/libconsole.a")
