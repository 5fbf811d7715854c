# Removes what `cmake --install` put in place, from its list (install_manifest.txt in the
# build folder), then the folders those files were in, and their parents, as far as they are
# left empty (a folder that holds anything else stays, and so does the prefix itself).
#   cmake --build build --target uninstall
#   cmake -DMANIFEST=build/install_manifest.txt -DPREFIX=/usr/local -P cmake/Uninstall.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "No ${MANIFEST}: nothing was installed from this build folder (or its list is gone)")
endif()
file(STRINGS "${MANIFEST}" files)
set(folders)
foreach(f ${files})
  if(EXISTS "$ENV{DESTDIR}${f}" OR IS_SYMLINK "$ENV{DESTDIR}${f}")
    file(REMOVE "$ENV{DESTDIR}${f}")
    message(STATUS "Removed ${f}")
  endif()
  get_filename_component(dir "${f}" DIRECTORY)
  list(APPEND folders "${dir}")
endforeach()
# The deepest folders first, each parent after its children.
set(pending ${folders})
while(pending)
  list(REMOVE_DUPLICATES pending)
  list(SORT pending ORDER DESCENDING)
  set(next)
  foreach(dir ${pending})
    # rmdir removes a folder only when it is empty.
    if(IS_DIRECTORY "$ENV{DESTDIR}${dir}" AND NOT dir STREQUAL "${PREFIX}")
      execute_process(COMMAND rmdir "$ENV{DESTDIR}${dir}" RESULT_VARIABLE failed ERROR_QUIET)
      if(NOT failed)
        get_filename_component(parent "${dir}" DIRECTORY)
        list(APPEND next "${parent}")
      endif()
    endif()
  endforeach()
  set(pending ${next})
endwhile()
