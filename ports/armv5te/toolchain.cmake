# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# ARM Linux with Debian's cross compiler and glibc (ARMv5TE, soft float): demo-handheld in the
# console's configuration for comparison under qemu-arm. The console's own program is
# ports/console/ (ARMv4T, old ABI, dietlibc).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
include(${CMAKE_CURRENT_LIST_DIR}/../cross-prefix.cmake)
