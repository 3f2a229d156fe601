# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# demo-web: the program as demo-web.js and demo-web.wasm, which ports/web/demo.js loads and starts.
# The frame loop runs as it is written: asyncify lets SDL_Delay hand the page back to the
# browser and resume where it left off. Only the functions that lead to that sleep through
# direct calls are instrumented (no sleep is reached through a function pointer), so the
# drawing runs at full speed.
# The snowfall follows rand(): glibc's sequence, as on the desktop.
target_sources(demo-web PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../glibc_rand.c)
set(DEMO_WEB_LIBRARY ${CMAKE_CURRENT_LIST_DIR}/library_web.js)
target_link_options(demo-web PRIVATE
  "SHELL:--js-library ${DEMO_WEB_LIBRARY}"
  -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT
  -sMODULARIZE -sEXPORT_NAME=createDemo -sINVOKE_RUN=0 -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=[FS,callMain]")
set_property(TARGET demo-web APPEND PROPERTY LINK_DEPENDS ${DEMO_WEB_LIBRARY})
