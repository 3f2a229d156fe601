# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Shared by the cross toolchain files: SDL and the music library come from one prefix
# (DEMO_CROSS_PREFIX) that holds them built for the target, found through its pkg-config
# files and linked statically, so the program needs no libraries on the target.
set(DEMO_CROSS_PREFIX "$ENV{DEMO_CROSS_PREFIX}" CACHE PATH "prefix with SDL and its music library built for the target")
if(DEMO_CROSS_PREFIX)
  # Set here rather than by the caller so that a rerun of cmake from the build sees them too.
  set(ENV{PKG_CONFIG_LIBDIR} "${DEMO_CROSS_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
  list(APPEND CMAKE_FIND_ROOT_PATH "${DEMO_CROSS_PREFIX}")
endif()
set(PKG_CONFIG_ARGN --static)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
