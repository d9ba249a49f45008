# cmake -DROOT=<source tree> -P CheckIncludes.cmake: fails when a file of the game's code includes from a layer
# above its own. The layers, lowest first: platform, kit/shared, kit/gdk, kit/mediation, kit/crosspromo,
# game/world, game/simulation, game/scenes, then app and tools, which may include everything below them
# but not each other. A file may include its own layer and any below it. Tests, benchmarks and fuzz targets
# are not layers and are not checked.
set(layers platform kit/shared kit/gdk kit/mediation kit/crosspromo game/world game/simulation game/scenes)
set(tops app tools)

# The layer of a path: its rank (-1 for none of the game's folders) and, for app and tools, the program it
# belongs to (app, or tools/NAME), which no other program may include from.
function(layer_of path rank_out program_out)
  set(rank -1)
  set(program "")
  set(i 0)
  foreach(layer IN LISTS layers)
    if(path MATCHES "^${layer}/")
      set(rank ${i})
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  foreach(top IN LISTS tops)
    if(path MATCHES "^${top}/")
      set(rank ${i})
      string(REGEX MATCH "^${top}(/[^/]+)?" program "${path}")
      if(top STREQUAL "app")
        set(program app)
      endif()
    endif()
  endforeach()
  set(${rank_out} ${rank} PARENT_SCOPE)
  set(${program_out} "${program}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${ROOT}"
  "${ROOT}/platform/*.h" "${ROOT}/platform/*.cpp" "${ROOT}/kit/*.h" "${ROOT}/kit/*.cpp"
  "${ROOT}/game/*.h" "${ROOT}/game/*.cpp" "${ROOT}/app/*.h" "${ROOT}/app/*.cpp"
  "${ROOT}/tools/*.h" "${ROOT}/tools/*.cpp")
set(faults "")
list(LENGTH layers top_rank)
foreach(source IN LISTS sources)
  layer_of("${source}" own own_program)
  file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
    layer_of("${target}" theirs their_program)
    if(theirs EQUAL -1)
      continue()  # a library or system header, or a file beside this one
    endif()
    if(theirs GREATER own OR (theirs EQUAL top_rank AND NOT their_program STREQUAL own_program))
      string(APPEND faults "  ${source} includes ${target}\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes that run up the layers (platform < kit < game/world < game/simulation < game/scenes < app, tools):\n${faults}")
endif()
list(LENGTH sources checked)
message(STATUS "layer rule holds for ${checked} files")
