# Keeps the include directions of the tree under ROOT (src/, render/, app/):
#   - src/ includes src/ headers by their folder ("farming/Element.h"), never a path out of src/;
#   - the kit (kit/: signals, scheduler, the record's format, backups, number formats) includes
#     only itself, the platform layer and data's enums and limits;
#   - the game rules (record, data, progression, farming, village, raids, alchemy, market,
#     online, services) include neither the views (ui/) nor the drivers (sim/), and of the
#     assembly (game/) only the game's handle and the way to tell the views something;
#   - the assembly (game/) sees every layer;
#   - the views (ui/) include no driver;
#   - the platform layer (platform/) includes only itself;
#   - static data (data/) does not include the game header;
#   - only render/ includes SDL, OpenGL or Dear ImGui;
#   - the views (ui/), the headless player (sim/) and the window (render/) change the record only
#     through the rules' operations: they never call `EditRecord()`. The window's test drivers
#     (render/devtest/, render/ClickTest*, render/Smoke*) arrange their scenes as the tests do.
# Usage: cmake -DROOT=DIR [-DEXPECT=N] -P layers.cmake. Fails on any crossing, or, with EXPECT,
# unless exactly N crossings are found (the check's own test).
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT)
  message(FATAL_ERROR "layers.cmake needs -DROOT=DIR")
endif()

set(rules record data progression farming village raids alchemy market online services)
set(folders kit game ${rules} ui sim platform)
# What a rule may include of the assembly: the game, its events, the current mode, and the way
# to tell the views something.
set(assembly_public game/GameManager.h game/GameEvents.h game/Presentation.h game/GameControll.h)
set(kit_may_include "^(kit|platform)/|^data/(Enums|Limits)\\.h$")
set(window_headers "^<(SDL|imgui|GL/|backends/)" "^\"Gl.h\"$")

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/render/*.h
     ${ROOT}/render/*.cpp ${ROOT}/app/*.h ${ROOT}/app/*.cpp)
list(SORT files)
set(crossings 0)

function(cross file include why)
  message("${file}: #include ${include}: ${why}")
  math(EXPR n "${crossings} + 1")
  set(crossings ${n} PARENT_SCOPE)
endfunction()

foreach(file ${files})
  if(file MATCHES "^(src/ui|src/sim|render)/" AND
     NOT file MATCHES "^render/(devtest/|ClickTest|Smoke)")
    file(STRINGS ${ROOT}/${file} edits REGEX "EditRecord[ \t]*\\(")
    foreach(line ${edits})
      string(STRIP "${line}" line)
      message("${file}: ${line}: views, the player and the window change the record through a rule")
      math(EXPR crossings "${crossings} + 1")
    endforeach()
  endif()
  file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  string(REGEX MATCH "^[^/]+/[^/]+" area ${file})  # src/farming, render/Views.cpp, app/console
  string(REGEX REPLACE "^src/" "" folder ${area})
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"]).*" "\\1" inc "${line}")
    string(REGEX REPLACE "^[<\"](.*)[>\"]$" "\\1" path "${inc}")
    if(NOT file MATCHES "^render/")
      foreach(w ${window_headers})
        if(inc MATCHES "${w}")
          cross(${file} ${inc} "only render/ includes the window's libraries")
        endif()
      endforeach()
    endif()
    if(NOT file MATCHES "^src/" OR NOT inc MATCHES "^\"")
      continue()
    endif()
    string(REGEX MATCH "^[^/]+/" target "${path}")
    string(REGEX REPLACE "/$" "" target "${target}")
    if(target STREQUAL "render")
      cross(${file} ${inc} "only the window includes render/")
      continue()
    elseif(NOT target IN_LIST folders OR path MATCHES "\\.\\.")
      cross(${file} ${inc} "src/ includes src/ headers by their folder")
      continue()
    endif()
    if(folder STREQUAL "game")
      continue()
    endif()
    if(folder STREQUAL "kit" AND NOT path MATCHES "${kit_may_include}")
      cross(${file} ${inc} "the kit knows no rule, view or assembly")
    elseif(folder IN_LIST rules AND target MATCHES "^(ui|sim)$")
      cross(${file} ${inc} "the rules do not see the views or the drivers (tell them through game/)")
    elseif(folder IN_LIST rules AND target STREQUAL "game" AND NOT path IN_LIST assembly_public)
      cross(${file} ${inc} "the rules see of the assembly only the game, its events and its mode")
    elseif(folder STREQUAL "ui" AND target STREQUAL "sim")
      cross(${file} ${inc} "the views do not see the drivers")
    elseif(folder STREQUAL "platform" AND NOT target STREQUAL "platform")
      cross(${file} ${inc} "the platform layer knows no game")
    endif()
    if(folder STREQUAL "data" AND path STREQUAL "game/GameManager.h")
      cross(${file} ${inc} "static data does not see the game (use data/StaticDataContext.h)")
    endif()
  endforeach()
endforeach()

list(LENGTH files count)
if(DEFINED EXPECT)
  if(NOT crossings EQUAL EXPECT)
    message(FATAL_ERROR "expected ${EXPECT} crossings in ${ROOT}, found ${crossings}")
  endif()
elseif(crossings GREATER 0)
  message(FATAL_ERROR "${crossings} crossing(s) of the layers (see docs/architecture.md)")
else()
  message("layers: ${count} files, no crossing")
endif()
