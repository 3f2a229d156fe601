# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# A web page with Debian's emscripten: demo-web as demo-web.js and demo-web.wasm
# (ports/web/build.sh). Emscripten's own toolchain file, found beside emcc, then the
# prefix with SDL, SDL_mixer and libmikmod built with it.
find_program(DEMO_EMCC emcc)
if(NOT DEMO_EMCC)
  message(FATAL_ERROR "emcc not found: install Debian's emscripten")
endif()
get_filename_component(DEMO_EMCC "${DEMO_EMCC}" REALPATH)
get_filename_component(DEMO_EMSCRIPTEN_ROOT "${DEMO_EMCC}" DIRECTORY)
include("${DEMO_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
include(${CMAKE_CURRENT_LIST_DIR}/../cross-prefix.cmake)
