# The browser build (emcmake): the libraries come from the cache scripts/build-web fills with
# Debian's sources built by emcc, given as KORVANNE_WEB_DEPS (its prefix holds include/ and lib/).
set(KORVANNE_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the browser")
if(NOT KORVANNE_WEB_DEPS OR NOT EXISTS ${KORVANNE_WEB_DEPS}/include/pugixml.hpp)
  message(FATAL_ERROR "the browser build needs -DKORVANNE_WEB_DEPS=PREFIX (see scripts/build-web)")
endif()

function(korvanne_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${KORVANNE_WEB_DEPS}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES ${KORVANNE_WEB_DEPS}/include)
endfunction()
korvanne_web_library(pugixml::pugixml libpugixml.a)
korvanne_web_library(SQLite::SQLite3 libsqlite3.a)
korvanne_web_library(OpenSSL::Crypto libcrypto.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${KORVANNE_WEB_DEPS}/include)

# The game reports errors by exceptions: emcc leaves catching them off unless asked.
add_compile_options(-fexceptions)
# Its library has the coroutines only under std::experimental (kit/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# The services' requests go out with the browser's fetch; it keeps no copies in IndexedDB.
add_link_options(-sFETCH=1 -sFETCH_SUPPORT_INDEXEDDB=0)
