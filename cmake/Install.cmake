# SPDX-License-Identifier: Apache-2.0
# Installing: programs in bin/, what they load in lib/zelta/ (the package
# folder that platform/package_file.h looks in, relative to bin/), the
# run-time headers in include/zelta/, desktop integration, manual pages (one
# for every program) and documentation in share/. A program or library is
# installed when the build has it, so parts that join the build later need no
# change here.

set(ZELTA_PROGRAMS y7dump y7sim y7test y7comp y7make sg2conv y7ctl zelta-cli zelta bxewin y7send)
set(ZELTA_LOADED_LIBRARIES lumo runa basra online scope)
# Window programs with a desktop entry and an icon.
set(ZELTA_DESKTOP_PROGRAMS zelta bxewin y7send)

set(ZELTA_PACKAGE_DIR lib/zelta)
set(ZELTA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

foreach(program IN LISTS ZELTA_PROGRAMS)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION bin)
  endif()
endforeach()

foreach(library IN LISTS ZELTA_LOADED_LIBRARIES)
  if(TARGET ${library})
    install(TARGETS ${library} LIBRARY DESTINATION ${ZELTA_PACKAGE_DIR})
  endif()
endforeach()

if(TARGET standard_library)
  install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/library/ DESTINATION ${ZELTA_PACKAGE_DIR}/library
          FILES_MATCHING PATTERN "*.y7")
endif()

# The window programs' catalogues, found like the library.
if(TARGET release_translations)
  install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/translations/ DESTINATION ${ZELTA_PACKAGE_DIR}/translations
          FILES_MATCHING PATTERN "*.qm")
endif()

# The editor's default configuration names the installed block library; the
# prefix is known only at install time (cmake --install --prefix), and each
# install writes its own copy, so that installs side by side never share one.
install(CODE "
  set(ZELTA_INSTALLED_LIBRARY \"\${CMAKE_INSTALL_PREFIX}/${ZELTA_PACKAGE_DIR}/library\")
  set(zelta_cfg \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ZELTA_PACKAGE_DIR}/Zelta.cfg\")
  message(STATUS \"Installing: \${zelta_cfg}\")
  configure_file(\"${ZELTA_PACKAGING_DIR}/Zelta.cfg.in\" \"\${zelta_cfg}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${zelta_cfg}\")")

install(DIRECTORY ${PROJECT_SOURCE_DIR}/runtime/ DESTINATION include/zelta
        FILES_MATCHING PATTERN "*.h" PATTERN "*.hpp")

file(GLOB zelta_examples CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/examples/*.y7 ${PROJECT_SOURCE_DIR}/examples/*.vis
  ${PROJECT_SOURCE_DIR}/examples/*.scr ${PROJECT_SOURCE_DIR}/examples/*.a1
  ${PROJECT_SOURCE_DIR}/examples/*.y7t
  ${PROJECT_SOURCE_DIR}/examples/README.md)
install(FILES ${zelta_examples} DESTINATION share/doc/zelta/examples)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/controller DESTINATION share/doc/zelta/examples)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${ZELTA_PACKAGING_DIR}/copyright DESTINATION share/doc/zelta)

# Manual pages go in as Debian wants them: gzipped, the same bytes from every
# build (cmake/ManualPage.cmake), so the install and the package share them.
find_program(ZELTA_PRECONV preconv REQUIRED)
find_program(ZELTA_GZIP gzip REQUIRED)
set(zelta_pages)
foreach(program IN LISTS ZELTA_PROGRAMS)
  if(TARGET ${program})
    set(page ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -DPRECONV=${ZELTA_PRECONV} -DGZIP=${ZELTA_GZIP}
              -DSOURCE=${ZELTA_PACKAGING_DIR}/man/${program}.1 -DOUTPUT=${page} -P ${CMAKE_CURRENT_LIST_DIR}/ManualPage.cmake
      DEPENDS ${ZELTA_PACKAGING_DIR}/man/${program}.1 ${CMAKE_CURRENT_LIST_DIR}/ManualPage.cmake
      COMMENT "Manual page ${program}.1.gz"
      VERBATIM)
    list(APPEND zelta_pages ${page})
  endif()
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${zelta_pages})
install(FILES ${zelta_pages} DESTINATION share/man/man1)

foreach(program IN LISTS ZELTA_DESKTOP_PROGRAMS)
  if(TARGET ${program})
    install(FILES ${ZELTA_PACKAGING_DIR}/applications/${program}.desktop DESTINATION share/applications)
    install(FILES ${ZELTA_PACKAGING_DIR}/icons/${program}.svg DESTINATION share/icons/hicolor/scalable/apps)
  endif()
endforeach()

# The file types: schemes open in the editor, algorithms in bxewin.
install(FILES ${ZELTA_PACKAGING_DIR}/mime/zelta.xml DESTINATION share/mime/packages)
install(FILES ${ZELTA_PACKAGING_DIR}/icons/application-x-zelta-scheme.svg
              ${ZELTA_PACKAGING_DIR}/icons/text-x-zelta-algorithm.svg
        DESTINATION share/icons/hicolor/scalable/mimetypes)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)

if(ZELTA_TESTS AND NOT ZELTA_FUZZ)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/packaging ${PROJECT_BINARY_DIR}/tests/packaging)
endif()
