# The web build's libraries, as the same targets the desktop finds with find_package and
# pkg-config, so the rest of the build does not tell them apart. They come from one prefix
# (ALLEY_WEB_PREFIX) that scripts/web-libs.sh fills: SDL2, Bullet, Box2D and zlib built with
# emscripten from Debian's source packages, and the header-only glm, nlohmann-json and stb
# of the desktop's Debian packages. Emscripten's ports (-sUSE_SDL=2 and the like) are never
# used: they download from elsewhere.
#
# WebGL 2 is OpenGL ES 3.0: the GLES target is emscripten's own GL library, chosen at link
# time (-sMAX_WEBGL_VERSION=2 in the app's link options).

set(ALLEY_WEB_PREFIX "" CACHE PATH "Prefix of the web build's libraries (scripts/web-libs.sh prints it)")
if(NOT ALLEY_WEB_PREFIX OR NOT EXISTS ${ALLEY_WEB_PREFIX}/include/SDL2/SDL.h)
  message(FATAL_ERROR "The web build needs its libraries: configure it through scripts/web.sh, or pass "
                      "-DALLEY_WEB_PREFIX=<the prefix scripts/web-libs.sh prints>.")
endif()

function(alley_web_library target)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(incs)
  foreach(i ${ARG_INCLUDES})
    list(APPEND incs ${ALLEY_WEB_PREFIX}/include/${i})
  endforeach()
  set(libs)
  foreach(l ${ARG_LIBS})
    if(NOT EXISTS ${ALLEY_WEB_PREFIX}/lib/lib${l}.a)
      message(FATAL_ERROR "${ALLEY_WEB_PREFIX}/lib/lib${l}.a is missing: run scripts/web-libs.sh again")
    endif()
    list(APPEND libs ${ALLEY_WEB_PREFIX}/lib/lib${l}.a)
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${incs}"
                                             INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

alley_web_library(SDL2::SDL2 INCLUDES SDL2 LIBS SDL2)
# emscripten puts its own SDL 1 headers on the system include path: SDL2's go before them.
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_NO_SYSTEM TRUE)
alley_web_library(PkgConfig::BULLET INCLUDES bullet LIBS BulletDynamics BulletCollision LinearMath)
alley_web_library(box2d::box2d INCLUDES . LIBS box2d)
alley_web_library(ZLIB::ZLIB INCLUDES . LIBS z)
alley_web_library(glm::glm INCLUDES .)
alley_web_library(nlohmann_json::nlohmann_json INCLUDES .)
add_library(PkgConfig::GLES INTERFACE IMPORTED GLOBAL)
set(STB_INCLUDE_DIR ${ALLEY_WEB_PREFIX}/include/stb)

# The C++ library of this emscripten (libc++ 13) keeps coroutines in <experimental/coroutine>:
# cmake/web-include gives them the C++20 header's name. The compiler then names them as the
# experimental ones it will drop in LLVM 15: this toolchain is fixed at LLVM 14.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)
add_compile_options(-Wno-deprecated-experimental-coroutine)
