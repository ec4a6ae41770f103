# SPDX-License-Identifier: GPL-3.0-or-later
# The libraries of the web build, under the names the desktop build finds them by, so that the modules' own
# CMakeLists.txt stay as they are: the compiled ones from the folder tools/web/build-libs.sh prints, the
# header-only ones from Debian's packages (only their own folders, never the machine's whole /usr/include).
set(BITFALL_WEB_LIBS "" CACHE PATH "Folder of the WebAssembly libraries (tools/web/build-libs.sh prints it)")
if(NOT EXISTS "${BITFALL_WEB_LIBS}/complete")
  message(FATAL_ERROR "BITFALL_WEB_LIBS (\"${BITFALL_WEB_LIBS}\") is not a folder built by tools/web/build-libs.sh: "
                      "build with `make web`")
endif()

function(bf_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${L_INCLUDES})
  set(files "")
  foreach(lib ${L_LIBS})
    list(APPEND files ${BITFALL_WEB_LIBS}/lib/lib${lib}.a)
  endforeach()
  target_link_libraries(${name} INTERFACE ${files})
  target_compile_definitions(${name} INTERFACE ${L_DEFINES})
endfunction()

set(inc ${BITFALL_WEB_LIBS}/include)
bf_web_library(PkgConfig::SDL2 INCLUDES ${inc}/SDL2 ${inc}/freetype2 LIBS SDL2_ttf freetype SDL2_mixer SDL2)
bf_web_library(PkgConfig::BULLET INCLUDES ${inc}/bullet LIBS BulletDynamics BulletCollision LinearMath)
bf_web_library(PkgConfig::SQLITE INCLUDES ${inc} LIBS sqlite3)
bf_web_library(PkgConfig::PNG INCLUDES ${inc} LIBS png z)

# Debian's header-only libraries, each folder on its own.
set(headers ${CMAKE_BINARY_DIR}/debian-headers)
file(MAKE_DIRECTORY ${headers})
foreach(dir nlohmann fmt glm)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run tools/deps.sh --web")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${headers}/${dir} SYMBOLIC)
endforeach()
bf_web_library(nlohmann_json::nlohmann_json INCLUDES ${headers})
bf_web_library(glm::glm INCLUDES ${headers})
bf_web_library(fmt::fmt INCLUDES ${headers} DEFINES FMT_HEADER_ONLY)

# The game throws and catches (a removed object's handle, a bad scene); Emscripten's exceptions are off unless
# asked for, on both sides.
add_compile_options(-fexceptions)
# Its libc++ names the coroutine types as the Coroutines TS did (see Sequence.h), which its clang warns of.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# A page is not cross-origin isolated unless its server says so, and then it has no threads: what the game does
# in the background is done between frames instead (AudioClip::makeNextQueued).
add_compile_definitions(BITFALL_NO_THREADS=1)
