# The install and the two packages; included by CMakeLists.txt once every program exists.
#
# Sections: the release (from packaging/changelog), the game's files in the build folder,
# the icon, the manual pages, the metainfo, the install layout (and uninstall), the packages.
#
# The layout under any prefix (`cmake --install build --prefix PREFIX`; the packages: /usr):
#   PREFIX/games/alley-runner                    the game                  [alley-runner]
#   PREFIX/share/games/alley-runner/             its files: fonts/DejaVuSans.ttf, a link to
#                                                fonts-dejavu-core's copy; locale/<code>.mo,
#                                                the translations
#   PREFIX/share/applications/com.example.alley_runner.desktop, the icons in
#   PREFIX/share/icons/hicolor/, the metainfo in PREFIX/share/metainfo/, alley-runner(6),
#   PREFIX/share/doc/alley-runner/ (copyright, changelog.gz)
#   PREFIX/bin/alley-sim, alley-save, alley-mesh  the tools                 [alley-runner-tools]
#   with their pages in section 1 and PREFIX/share/doc/alley-runner-tools/
# Every program finds the game's files from where it is: PREFIX/share/games/alley-runner from
# PREFIX/games or PREFIX/bin. The build folder holds the same files in the same place
# (build/share/games/alley-runner), so a program run from there finds them too.

# ---- the release ----
# The newest entry of packaging/changelog names this version; its date is the release's
# date in the metainfo and the manual pages (SOURCE_DATE_EPOCH, so a build is repeatable).
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog ALLEY_CHANGELOG)
list(GET ALLEY_CHANGELOG 0 first)
if(NOT first MATCHES "^alley-runner \\(([^)]+)\\) ")
  message(FATAL_ERROR "packaging/changelog does not start with an entry \"alley-runner (VERSION) ...\"")
endif()
set(ALLEY_RELEASE_VERSION ${CMAKE_MATCH_1})
if(NOT ALLEY_RELEASE_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog's newest entry is for ${ALLEY_RELEASE_VERSION}, but project() says "
                      "${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION} at the top of the changelog")
endif()
set(ALLEY_RELEASE_DATE)
foreach(line ${ALLEY_CHANGELOG})
  if(line MATCHES "^ -- .*>  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months ${CMAKE_MATCH_2} month)
    math(EXPR month "${month} + 1")
    break()
  endif()
endforeach()
if(NOT DEFINED month OR month LESS 1)
  message(FATAL_ERROR "packaging/changelog's newest entry has no trailer line with a date (\" -- NAME <ADDRESS>  DATE\")")
endif()
math(EXPR ALLEY_RELEASE_DATE "${year} * 10000 + ${month} * 100 + ${day}")
string(REGEX REPLACE "^(....)(..)(..)$" "\\1-\\2-\\3" ALLEY_RELEASE_DATE ${ALLEY_RELEASE_DATE})
# Days from 1970-01-01 to the date (the proleptic Gregorian calendar), then seconds.
set(y ${year})
if(month LESS_EQUAL 2)
  math(EXPR y "${year} - 1")
  math(EXPR shifted "${month} + 9")
else()
  math(EXPR shifted "${month} - 3")
endif()
math(EXPR era "${y} / 400")
math(EXPR yoe "${y} - ${era} * 400")
math(EXPR doy "(153 * ${shifted} + 2) / 5 + ${day} - 1")
math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
math(EXPR ALLEY_RELEASE_EPOCH "(${era} * 146097 + ${doe} - 719468) * 86400")

# ---- the game's files in the build folder ----
set(ALLEY_FILES ${CMAKE_BINARY_DIR}/share/games/alley-runner)
find_file(ALLEY_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH REQUIRED)
# The font stays fonts-dejavu-core's: the game's folder holds a link to it, never a copy.
file(MAKE_DIRECTORY ${ALLEY_FILES}/fonts)
file(CREATE_LINK ${ALLEY_FONT} ${ALLEY_FILES}/fonts/DejaVuSans.ttf SYMBOLIC)
# Where earlier builds kept a copy of the font.
file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/share/alley-runner)

# ---- the icon ----
# Drawn by the game's own code at the sizes desktops look for.
add_executable(alley-icon tools/alley-icon/main.cpp)
target_link_libraries(alley-icon PRIVATE alley_content alley_platform_sdl)
set(ALLEY_ICON_SIZES 16 24 32 48 64 128 256 512)
set(ALLEY_ICONS)
foreach(size ${ALLEY_ICON_SIZES})
  list(APPEND ALLEY_ICONS ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/alley-runner.png)
endforeach()
add_custom_command(OUTPUT ${ALLEY_ICONS}
                   COMMAND alley-icon ${CMAKE_BINARY_DIR}/icons/hicolor ${ALLEY_ICON_SIZES}
                   DEPENDS alley-icon COMMENT "Drawing the icon")
add_custom_target(alley_icons ALL DEPENDS ${ALLEY_ICONS})

# ---- the manual pages ----
# Each page is the program's own --help, turned into a manual page by help2man as the
# program is built, so the two cannot drift apart; packaging/manual/see-also.h2m adds the
# SEE ALSO section. Built where the programs can run here (not when cross-compiling, not
# in the sanitizer and fuzz builds, which package nothing).
find_program(ALLEY_HELP2MAN help2man)
find_program(ALLEY_GZIP gzip)
set(ALLEY_MANUAL_PAGES)
if(CMAKE_CROSSCOMPILING OR ALLEY_SANITIZE OR ALLEY_FUZZ)
  # No pages, no packages from this build.
elseif(NOT ALLEY_HELP2MAN OR NOT ALLEY_GZIP)
  message(WARNING "No help2man (or gzip): the manual pages are not built (scripts/install-deps.sh installs help2man)")
else()
  # alley_manual_page(PROGRAM SECTION "WHAT IT DOES"): PROGRAM.SECTION.gz in build/man.
  function(alley_manual_page app section summary)
    if(NOT TARGET ${app})
      return()
    endif()
    set(page ${CMAKE_BINARY_DIR}/man/man${section}/${app}.${section})
    set(see_also ${CMAKE_CURRENT_SOURCE_DIR}/packaging/manual/see-also.h2m)
    add_custom_command(OUTPUT ${page}.gz
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man/man${section}
                       COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ALLEY_RELEASE_EPOCH}
                               ${ALLEY_HELP2MAN} --no-info --section=${section} --name=${summary}
                               --version-string=${PROJECT_VERSION} --include=${see_also} --output=${page}
                               $<TARGET_FILE:${app}>
                       COMMAND ${ALLEY_GZIP} -9nf ${page}
                       DEPENDS ${app} ${see_also} COMMENT "The manual page ${app}(${section})" VERBATIM)
    set_property(GLOBAL APPEND PROPERTY ALLEY_MANUAL_PAGES ${page}.gz)
  endfunction()
  alley_manual_page(alley-runner 6 "an endless lane runner, a snake game and small interactive scenes")
  alley_manual_page(alley-sim 1 "run the game's scenes frame by frame, scripted, and sum up the run")
  alley_manual_page(alley-save 1 "inspect and rewrite the game's save file")
  alley_manual_page(alley-mesh 1 "cut a Wavefront OBJ mesh by a plane with the game's blade cut")
  get_property(ALLEY_MANUAL_PAGES GLOBAL PROPERTY ALLEY_MANUAL_PAGES)
  add_custom_target(alley_manual_pages ALL DEPENDS ${ALLEY_MANUAL_PAGES})
endif()

# ---- the metainfo and the desktop entry ----
# Both carry the translations of data/po (msgfmt puts each language's name, summary,
# description and captions beside the English ones, xml:lang and Name[de]=...); their
# English texts are messages of the catalogues (scripts/update-po.sh reads them).
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/com.example.alley_runner.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/metainfo-english/com.example.alley_runner.metainfo.xml @ONLY)
set(ALLEY_METAINFO ${CMAKE_BINARY_DIR}/metainfo/com.example.alley_runner.metainfo.xml)
set(ALLEY_DESKTOP_ENTRY_BUILT ${CMAKE_BINARY_DIR}/desktop/com.example.alley_runner.desktop)
set(ALLEY_PO_FILES)
foreach(code ${ALLEY_LANGUAGES})
  list(APPEND ALLEY_PO_FILES ${ALLEY_PO_DIR}/${code}.po)
endforeach()
add_custom_command(OUTPUT ${ALLEY_METAINFO}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/metainfo
                   COMMAND ${ALLEY_MSGFMT} --xml
                           --template=${CMAKE_BINARY_DIR}/metainfo-english/com.example.alley_runner.metainfo.xml
                           -d ${ALLEY_PO_DIR} --output-file=${ALLEY_METAINFO}
                   DEPENDS ${CMAKE_BINARY_DIR}/metainfo-english/com.example.alley_runner.metainfo.xml
                           ${ALLEY_PO_FILES} ${ALLEY_PO_DIR}/LINGUAS
                   COMMENT "The metainfo in every language" VERBATIM)
add_custom_command(OUTPUT ${ALLEY_DESKTOP_ENTRY_BUILT}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/desktop
                   COMMAND ${ALLEY_MSGFMT} --desktop
                           --template=${CMAKE_CURRENT_SOURCE_DIR}/packaging/com.example.alley_runner.desktop
                           -d ${ALLEY_PO_DIR} --output-file=${ALLEY_DESKTOP_ENTRY_BUILT}
                   DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/com.example.alley_runner.desktop
                           ${ALLEY_PO_FILES} ${ALLEY_PO_DIR}/LINGUAS
                   COMMENT "The desktop entry in every language" VERBATIM)
add_custom_target(alley_desktop_files ALL DEPENDS ${ALLEY_METAINFO} ${ALLEY_DESKTOP_ENTRY_BUILT})
set(ALLEY_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/doc/changelog.gz)
if(ALLEY_GZIP)
  add_custom_command(OUTPUT ${ALLEY_CHANGELOG_GZ}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
                     COMMAND ${ALLEY_GZIP} -9nc ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog > ${ALLEY_CHANGELOG_GZ}
                     DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog VERBATIM)
  add_custom_target(alley_changelog ALL DEPENDS ${ALLEY_CHANGELOG_GZ})
endif()

# ---- the install layout ----
# Components: "game" is the package alley-runner, "tools" alley-runner-tools.
file(GLOB ALLEY_INSTALL_APPS LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/apps/*)
foreach(dir ${ALLEY_INSTALL_APPS})
  get_filename_component(app ${dir} NAME)
  if(IS_DIRECTORY ${dir} AND TARGET ${app})
    if(app STREQUAL "alley-runner")
      install(TARGETS ${app} RUNTIME DESTINATION games COMPONENT game)
    else()
      install(TARGETS ${app} RUNTIME DESTINATION bin COMPONENT tools)
    endif()
  endif()
endforeach()
# The font's link: relative inside /usr (as Debian wants links within one top folder),
# the system's absolute path under any other prefix.
file(RELATIVE_PATH ALLEY_FONT_FROM_USR /usr/share/games/alley-runner/fonts ${ALLEY_FONT})
install(CODE "set(ALLEY_FONT \"${ALLEY_FONT}\")\nset(ALLEY_FONT_FROM_USR \"${ALLEY_FONT_FROM_USR}\")" COMPONENT game)
install(CODE [[
  set(dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/games/alley-runner/fonts")
  set(target "${ALLEY_FONT}")
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(target "${ALLEY_FONT_FROM_USR}")
  endif()
  file(MAKE_DIRECTORY "${dir}")
  file(CREATE_LINK "${target}" "${dir}/DejaVuSans.ttf" SYMBOLIC)
  message(STATUS "Installing: ${dir}/DejaVuSans.ttf -> ${target}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/share/games/alley-runner/fonts/DejaVuSans.ttf")
]] COMPONENT game)
# The desktop entry starts the game by its full path under the prefix it is installed to, so
# a menu finds it under any prefix, not only one on PATH (the .deb's says /usr/games/alley-runner).
install(CODE "set(ALLEY_DESKTOP_ENTRY \"${ALLEY_DESKTOP_ENTRY_BUILT}\")"
        COMPONENT game)
install(CODE [[
  set(entry_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications")
  file(READ "${ALLEY_DESKTOP_ENTRY}" entry)
  set(exec "${CMAKE_INSTALL_PREFIX}/games/alley-runner")
  # A path with spaces is quoted; one with a character the entry format reserves (quotes,
  # a dollar, a backslash and the like) keeps the plain name, found on PATH.
  if(exec MATCHES "^[-A-Za-z0-9/._+@ ]+$")
    if(exec MATCHES " ")
      set(exec "\"${exec}\"")
    endif()
  else()
    message(WARNING "The desktop entry starts alley-runner from PATH: ${exec} cannot stand in it.")
    set(exec "alley-runner")
  endif()
  string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=${exec}" entry "${entry}")
  file(MAKE_DIRECTORY "${entry_dir}")
  file(WRITE "${entry_dir}/com.example.alley_runner.desktop" "${entry}")
  message(STATUS "Installing: ${entry_dir}/com.example.alley_runner.desktop")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/share/applications/com.example.alley_runner.desktop")
]] COMPONENT game)
install(FILES ${ALLEY_CATALOGUE_FILES} DESTINATION share/games/alley-runner/locale COMPONENT game)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor/ DESTINATION share/icons/hicolor COMPONENT game)
install(FILES ${ALLEY_METAINFO} DESTINATION share/metainfo
        COMPONENT game)
foreach(page ${ALLEY_MANUAL_PAGES})
  get_filename_component(folder ${page} DIRECTORY)
  get_filename_component(section ${folder} NAME)
  if(section STREQUAL "man6")
    install(FILES ${page} DESTINATION share/man/${section} COMPONENT game)
  else()
    install(FILES ${page} DESTINATION share/man/${section} COMPONENT tools)
  endif()
endforeach()
foreach(component game tools)
  set(package alley-runner)
  if(component STREQUAL "tools")
    set(package alley-runner-tools)
  endif()
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/${package} COMPONENT ${component})
  if(ALLEY_GZIP)
    install(FILES ${ALLEY_CHANGELOG_GZ} DESTINATION share/doc/${package} COMPONENT ${component})
  endif()
endforeach()

# `cmake --build build --target uninstall` takes back the last `cmake --install` from this
# build folder (its install_manifest.txt), folders it left empty included.
add_custom_target(uninstall
                  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
                          -DPREFIX=${CMAKE_INSTALL_PREFIX} -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/Uninstall.cmake
                  COMMENT "Removing what cmake --install put in place" VERBATIM)

# ---- the packages ----
# `cpack -G DEB` in the build folder: alley-runner_VERSION_ARCH.deb and
# alley-runner-tools_VERSION_ARCH.deb, stripped, their library dependencies found by
# dpkg-shlibdeps (SDL2, GLES and EGL, Bullet, Box2D, zlib, the C++ runtime).
set(CPACK_PACKAGE_NAME alley-runner)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Alley Runner developers")
set(CPACK_PACKAGE_CONTACT "Alley Runner developers <alley-runner@example.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.example.com/alley-runner")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME alley-runner)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The font is fonts-dejavu-core's; SDL opens EGL itself at run time, so no link shows it.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core, libegl1")
set(CPACK_COMPONENT_GAME_DESCRIPTION
    "endless lane runner with a snake game and small scenes
Alley Tom the cat runs down an alley built ahead of him as he goes: swipe,
drag with the mouse, or use the keys or a gamepad to change between three
lanes, jump and slide past the obstacles, collect fishbones and pick up
power-ups. Fishbones buy characters, accessories and themes in the shop;
missions, a local table of the best ten scores and replays of the best run
come with it.
.
The game also holds a snake game and small interactive scenes: a scratch
card, a bow and arrows, an endless river, a slicing table and a room of
crates. It plays offline and sends nothing anywhere.")
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME alley-runner-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
# The tools run the game's own scenes and read its files.
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "alley-runner (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
    "command-line tools for the Alley Runner game
Tools that run on the game's own code. alley-sim runs the game's scenes frame
by frame without a window (or in one), drives them with scripted swipes, taps
and keys, lets the autopilot play, records and replays runs, and prints a JSON
summary of the run. alley-save prints the game's save file as JSON and
rewrites it as the game does. alley-mesh cuts a Wavefront OBJ mesh with the
game's blade cut.")
include(CPack)
