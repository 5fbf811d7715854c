# The translations: data/po/<code>.po for every language of data/po/LINGUAS, compiled by
# msgfmt at build time into <folder>/locale/<code>.mo, which the game's own reader
# (src/platform/text/MessageCatalogue) reads from its data folder. English is the messages as
# the code writes them and needs no catalogue.
#
# alley_catalogues(TARGET FOLDER) makes the target TARGET (built by default) that writes the
# catalogues under FOLDER and sets ALLEY_CATALOGUE_FILES (the .mo files) in the caller's
# scope. The languages are in ALLEY_LANGUAGES; scripts/update-po.sh brings the template and
# the catalogues up to date with the code.

set(ALLEY_PO_DIR ${CMAKE_CURRENT_SOURCE_DIR}/data/po)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ALLEY_PO_DIR}/LINGUAS)
file(STRINGS ${ALLEY_PO_DIR}/LINGUAS ALLEY_LANGUAGES REGEX "^[^#]")
string(REPLACE " " ";" ALLEY_LANGUAGES "${ALLEY_LANGUAGES}")
find_program(ALLEY_MSGFMT msgfmt NO_CMAKE_FIND_ROOT_PATH)
if(NOT ALLEY_MSGFMT)
  message(FATAL_ERROR "msgfmt is missing: the translations are compiled with it (Debian's gettext package; "
                      "scripts/install-deps.sh installs it)")
endif()

function(alley_catalogues target folder)
  set(files)
  foreach(code ${ALLEY_LANGUAGES})
    set(po ${ALLEY_PO_DIR}/${code}.po)
    set(mo ${folder}/locale/${code}.mo)
    # --check: the header, the plural forms and every format; a fault stops the build.
    add_custom_command(OUTPUT ${mo}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/locale
                       COMMAND ${ALLEY_MSGFMT} --check --output-file=${mo} ${po}
                       DEPENDS ${po} COMMENT "The ${code} catalogue" VERBATIM)
    list(APPEND files ${mo})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${files})
  set(ALLEY_CATALOGUE_FILES ${files} PARENT_SCOPE)
endfunction()
