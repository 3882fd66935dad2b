# The game window in the browser (render/ under emcmake): SDL2's emscripten video and audio,
# WebGL2, the assets packed beside the wasm and the record on IndexedDB. The page is
# web/shell.html; web/page.js mounts the storage and holds the one-tab lock before main runs.
set(deps ${KORVANNE_WEB_DEPS})
korvanne_web_library(korvanne_web_sdl2 libSDL2.a)
korvanne_web_library(korvanne_web_imgui libimgui.a)
korvanne_web_library(korvanne_web_freetype libfreetype.a)
korvanne_web_library(korvanne_web_stb libstb.a)

file(GLOB KORVANNE_RENDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/render/*.cpp
  ${CMAKE_SOURCE_DIR}/render/views/*.cpp)
list(FILTER KORVANNE_RENDER_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
add_library(korvanne_render STATIC ${KORVANNE_RENDER_SOURCES})
target_include_directories(korvanne_render PUBLIC ${CMAKE_SOURCE_DIR}/render
  ${deps}/include/imgui ${deps}/include/SDL2 ${deps}/include/stb ${deps}/include/freetype2)
target_link_libraries(korvanne_render PUBLIC korvanne_core korvanne_web_imgui korvanne_web_sdl2
  korvanne_web_freetype korvanne_web_stb)

add_executable(korvanne ${CMAKE_SOURCE_DIR}/render/main.cpp)
set_target_properties(korvanne PROPERTIES SUFFIX ".html")
target_link_libraries(korvanne PRIVATE korvanne_render)
target_link_options(korvanne PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sINITIAL_MEMORY=134217728 -sMINIFY_HTML=0
  -sEXPORTED_FUNCTIONS=_main,_korvanne_page_hidden,_korvanne_probe -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  # SDL's audio calls two of emscripten's functions from its own JavaScript (named with a "$",
  # which a response file passes through untouched).
  @${CMAKE_SOURCE_DIR}/web/sdl-audio.rsp -lidbfs.js
  --preload-file ${CMAKE_SOURCE_DIR}/assets@/assets
  --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html --pre-js ${CMAKE_SOURCE_DIR}/web/page.js)
set_property(TARGET korvanne APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html
  ${CMAKE_SOURCE_DIR}/web/page.js)
