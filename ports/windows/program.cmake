# demo-desktop on Windows: a program of the windowed subsystem (no console window) that
# carries our 32 x 32, 24-bit application icon as its resource SDL_app (ports/windows/demo.rc).
enable_language(RC)
set_target_properties(demo-desktop PROPERTIES WIN32_EXECUTABLE ON)
target_sources(demo-desktop PRIVATE ${CMAKE_CURRENT_LIST_DIR}/demo.rc)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/demo.rc PROPERTIES
  INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}"
  OBJECT_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/demo.ico")
