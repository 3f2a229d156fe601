# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Today's Linux handhelds, aarch64 or armhf (DEMO_PORTMASTER_HOST: aarch64-linux-gnu or
# arm-linux-gnueabihf): Debian 12's cross compilers through the wrappers that
# ports/portmaster/build.sh writes into DEMO_PORTMASTER_BIN, which confine them to Debian 11's
# sysroot. The program links SDL 1.2 as libSDL-1.2.so.0 and the C library dynamically, the
# music libraries, libstdc++ and libgcc statically.
set(DEMO_PORTMASTER_HOST "$ENV{DEMO_PORTMASTER_HOST}" CACHE STRING "the target's triplet")
set(DEMO_PORTMASTER_BIN "$ENV{DEMO_PORTMASTER_BIN}" CACHE PATH "the folder of the confined compilers")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DEMO_PORTMASTER_HOST DEMO_PORTMASTER_BIN)
set(CMAKE_SYSTEM_NAME Linux)
if(DEMO_PORTMASTER_HOST MATCHES "^aarch64")
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
else()
  set(CMAKE_SYSTEM_PROCESSOR arm)
endif()
set(CMAKE_C_COMPILER ${DEMO_PORTMASTER_BIN}/${DEMO_PORTMASTER_HOST}-gcc)
set(CMAKE_CXX_COMPILER ${DEMO_PORTMASTER_BIN}/${DEMO_PORTMASTER_HOST}-g++)
include(${CMAKE_CURRENT_LIST_DIR}/../cross-prefix.cmake)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc")
# Found through LD_LIBRARY_PATH on a device, never through a folder of this machine.
set(CMAKE_SKIP_RPATH ON)
