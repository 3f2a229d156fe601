# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# The ports' declarations (ports/<port>/port.txt; the keys: ports/ports.sh) as CMake reads them.

set(DEMO_PORTS_DIR ${CMAKE_CURRENT_LIST_DIR})

# demo_ports(OUT): the ports that declare themselves.
function(demo_ports out)
  file(GLOB declarations LIST_DIRECTORIES false ${DEMO_PORTS_DIR}/*/port.txt)
  set(ports "")
  foreach(declaration ${declarations})
    get_filename_component(folder ${declaration} DIRECTORY)
    get_filename_component(port ${folder} NAME)
    list(APPEND ports ${port})
  endforeach()
  set(${out} ${ports} PARENT_SCOPE)
endfunction()

# demo_port_field(PORT KEY OUT): the words of PORT's KEY lines, as one list.
function(demo_port_field port key out)
  set(declaration ${DEMO_PORTS_DIR}/${port}/port.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${declaration})
  file(STRINGS ${declaration} lines REGEX "^${key}([ \t]|$)")
  set(words "")
  foreach(line ${lines})
    string(REGEX REPLACE "#.*" "" line "${line}")
    # (REGEX REPLACE would take the key off again where the words start with it)
    string(REGEX MATCH "^${key}[ \t]*(.*)$" line "${line}")
    separate_arguments(line UNIX_COMMAND "${CMAKE_MATCH_1}")
    list(APPEND words ${line})
  endforeach()
  set(${out} ${words} PARENT_SCOPE)
endfunction()
