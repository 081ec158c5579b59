# install.cmake: installs Lumeno as a desktop game, and uninstalls it.
#
# Included from the top-level CMakeLists.txt for the install rules. Run as a
# script it is the uninstaller, removing what the last install listed:
#   cmake -DLUMENO_MANIFEST=build/release/install_manifest.txt -P cmake/install.cmake
# The manifest leaves DESTDIR out, so give the uninstaller the DESTDIR the
# install had.

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT LUMENO_MANIFEST)
    set(LUMENO_MANIFEST install_manifest.txt)
  endif()
  if(NOT EXISTS "${LUMENO_MANIFEST}")
    message(FATAL_ERROR "nothing to uninstall: ${LUMENO_MANIFEST} does not exist")
  endif()
  file(STRINGS "${LUMENO_MANIFEST}" listed)
  set(installed)
  foreach(file IN LISTS listed)
    list(APPEND installed "$ENV{DESTDIR}${file}")
  endforeach()
  foreach(file IN LISTS installed)
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
      message(STATUS "Removing ${file}")
      file(REMOVE "${file}")
    endif()
  endforeach()
  # The game's own folders (share/lumeno, share/doc/lumeno and the folders in
  # them) go once empty; the shared ones (icons, man, applications) belong to
  # everyone and stay.
  foreach(file IN LISTS installed)
    get_filename_component(folder "${file}" DIRECTORY)
    while(folder MATCHES "/share/(doc/)?lumeno(/.*)?$")
      file(GLOB left LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
      if(NOT IS_DIRECTORY "${folder}" OR left)
        break()
      endif()
      file(REMOVE_RECURSE "${folder}")
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
  endforeach()
  return()
endif()

include(GNUInstallDirs)

set(LUMENO_APP_ID io.github.lumeno.Lumeno)
set(LUMENO_DATA ${CMAKE_SOURCE_DIR}/data)

# main.cpp finds the pack at <program folder>/../share/lumeno; another layout
# would leave the installed game looking in its build tree.
file(RELATIVE_PATH LUMENO_PACK_FROM_BIN /p/${CMAKE_INSTALL_BINDIR} /p/${CMAKE_INSTALL_DATADIR}/lumeno)
if(NOT LUMENO_PACK_FROM_BIN STREQUAL "../share/lumeno")
  message(WARNING "With CMAKE_INSTALL_BINDIR=${CMAKE_INSTALL_BINDIR} and "
    "CMAKE_INSTALL_DATADIR=${CMAKE_INSTALL_DATADIR} the installed game will not find "
    "its resource pack by itself; set LUMENO_PACK or pass --pack.")
endif()

install(TARGETS lumeno RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET lumeno-save)
  install(TARGETS lumeno-save RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${LUMENO_PACK} DESTINATION ${CMAKE_INSTALL_DATADIR}/lumeno)
# The licences of the word lists, fonts and sounds, beside the game rather than in its pack.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/LICENSES/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/licences)

install(FILES ${LUMENO_DATA}/${LUMENO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LUMENO_DATA}/${LUMENO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256)
  install(FILES ${LUMENO_DATA}/icons/${LUMENO_APP_ID}-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${LUMENO_APP_ID}.png)
endforeach()
install(FILES ${LUMENO_DATA}/icons/${LUMENO_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${LUMENO_DATA}/man/lumeno.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${LUMENO_DATA}/man/lumeno-save.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DLUMENO_MANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Removing what the last install put in place"
  VERBATIM)

if(LUMENO_TESTS)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/install ${CMAKE_BINARY_DIR}/tests/install)
endif()
