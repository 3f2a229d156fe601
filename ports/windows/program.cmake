# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# demo-desktop on Windows, and its probed twin for the tests: programs of the windowed
# subsystem (no console window) that carry our 32 x 32, 24-bit application icon as their
# resource SDL_app (ports/windows/demo.rc).
enable_language(RC)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/demo.rc PROPERTIES
  INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}"
  OBJECT_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/demo.ico")
# The linker would stamp the time of the link into the header and the export table (SDL's
# functions, which its headers declare exported): none, so that the same source links to the
# same bytes; scripts/package.sh's strip writes SOURCE_DATE_EPOCH into the header.
# The snowfall follows rand(): glibc's sequence, as on the desktop, not msvcrt's.
foreach(program ${demo_programs})
  set_target_properties(${program} PROPERTIES WIN32_EXECUTABLE ON)
  target_sources(${program} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/demo.rc ${CMAKE_CURRENT_LIST_DIR}/../glibc_rand.c)
  target_link_options(${program} PRIVATE -Wl,--no-insert-timestamp)
endforeach()
# The probe's clock_gettime is MinGW's winpthreads'.
if(TARGET demo_probe_wrap)
  target_link_libraries(demo_probe_wrap PUBLIC pthread)
endif()
