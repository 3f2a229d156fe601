# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# demo-desktop for the handhelds, and its probed twin: the three glibc functions that the
# static libstdc++ and unwinder call and the firmwares' oldest C library lacks.
foreach(program ${demo_programs})
  target_sources(${program} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/glibc_shims.c)
endforeach()
