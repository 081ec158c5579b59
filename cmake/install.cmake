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
include(${CMAKE_CURRENT_LIST_DIR}/news.cmake)

set(LUMENO_APP_ID io.github.lumeno.Lumeno)
set(LUMENO_DATA ${CMAKE_SOURCE_DIR}/data)
set(LUMENO_MAINTAINER "The Lumeno developers <lumeno@users.noreply.github.com>" CACHE STRING
  "Who answers for the packages: the Debian maintainer and the copyright file's contact")
set(LUMENO_DEBIAN_REVISION 1 CACHE STRING "The Debian revision of the package's version")

# The installed metainfo, manual pages and changelog carry the version and the
# release notes of NEWS.md; the copyright file quotes the licence texts.
lumeno_read_news(${CMAKE_SOURCE_DIR}/NEWS.md ${PROJECT_VERSION} "${LUMENO_MAINTAINER}" ${LUMENO_DEBIAN_REVISION})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/NEWS.md)
set(LUMENO_GENERATED ${CMAKE_BINARY_DIR}/data)
configure_file(${LUMENO_DATA}/${LUMENO_APP_ID}.metainfo.xml ${LUMENO_GENERATED}/${LUMENO_APP_ID}.metainfo.xml @ONLY)
foreach(page lumeno.6 lumeno-save.6)
  configure_file(${LUMENO_DATA}/man/${page} ${LUMENO_GENERATED}/man/${page} @ONLY)
endforeach()

# A line " @TEXT file@" of the copyright file stands for that file, indented as
# a Debian copyright paragraph wants it (blank lines become " .").
file(READ ${LUMENO_DATA}/copyright.in copyright)
string(REPLACE "@LUMENO_MAINTAINER@" "${LUMENO_MAINTAINER}" copyright "${copyright}")
string(REGEX MATCHALL " @TEXT [^@\n]+@" quoted "${copyright}")
foreach(marker IN LISTS quoted)
  string(REGEX REPLACE "^ @TEXT (.+)@$" "\\1" path "${marker}")
  file(STRINGS ${CMAKE_SOURCE_DIR}/${path} text_lines ENCODING UTF-8)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${path})
  set(text "")
  foreach(text_line IN LISTS text_lines)
    string(REGEX REPLACE "[ \t]+$" "" text_line "${text_line}")
    if(text_line STREQUAL "")
      set(text_line ".")
    endif()
    string(APPEND text "\n ${text_line}")
  endforeach()
  if(NOT text)
    message(FATAL_ERROR "data/copyright.in quotes ${path}, which is empty")
  endif()
  string(SUBSTRING "${text}" 1 -1 text)
  string(REPLACE "${marker}" "${text}" copyright "${copyright}")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LUMENO_DATA}/copyright.in)
file(WRITE ${LUMENO_GENERATED}/copyright "${copyright}")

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
install(FILES ${LUMENO_GENERATED}/${LUMENO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256)
  install(FILES ${LUMENO_DATA}/icons/${LUMENO_APP_ID}-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${LUMENO_APP_ID}.png)
endforeach()
install(FILES ${LUMENO_DATA}/icons/${LUMENO_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${LUMENO_GENERATED}/man/lumeno.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${LUMENO_GENERATED}/man/lumeno-save.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# systemd finds no program on a user's PATH: the service names the installed
# one, under the prefix of this install (which `cmake --install --prefix` may
# change). lib/systemd/user, not CMAKE_INSTALL_LIBDIR: systemd looks there.
set(LUMENO_UNITS ${CMAKE_SOURCE_DIR}/src/desktop/notify)
install(CODE "
  set(unit \"\${CMAKE_INSTALL_PREFIX}/lib/systemd/user/lumeno-remind.service\")
  message(STATUS \"Installing: \$ENV{DESTDIR}\${unit}\")
  file(READ \"${LUMENO_UNITS}/lumeno-remind.service\" text)
  string(REPLACE \"\\nExecStart=lumeno \" \"\\nExecStart=\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/lumeno \" text \"\${text}\")
  file(WRITE \"\$ENV{DESTDIR}\${unit}\" \"\${text}\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${unit}\")")
install(FILES ${LUMENO_UNITS}/lumeno-remind.timer DESTINATION lib/systemd/user)
install(FILES ${LUMENO_GENERATED}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DLUMENO_MANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Removing what the last install put in place"
  VERBATIM)

if(LUMENO_TESTS)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/install ${CMAKE_BINARY_DIR}/tests/install)
endif()
