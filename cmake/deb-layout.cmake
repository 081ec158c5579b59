# deb-layout.cmake: run by CPack on the staged files before it builds the
# Debian package. Debian games live in /usr/games; the game finds its pack
# from there as from bin/ (../share/lumeno), and the reminder's service names
# the program where it now is.
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
if(NOT IS_DIRECTORY ${usr})
  message(FATAL_ERROR "deb-layout: nothing staged under ${usr}")
endif()
if(IS_DIRECTORY ${usr}/bin)
  file(RENAME ${usr}/bin ${usr}/games)
endif()
file(GLOB units ${usr}/lib/systemd/user/*.service)
foreach(unit IN LISTS units)
  file(READ ${unit} text)
  string(REGEX REPLACE "\nExecStart=[^\n]*/lumeno " "\nExecStart=/usr/games/lumeno " text "${text}")
  file(WRITE ${unit} "${text}")
endforeach()
# Debian's manual pages are compressed, without a timestamp.
file(GLOB_RECURSE pages ${usr}/share/man/*.[0-9])
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9nf ${page} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "deb-layout: gzip ${page} failed")
  endif()
endforeach()
if(NOT EXISTS "${CPACK_LUMENO_CHANGELOG}")
  message(FATAL_ERROR "deb-layout: no ${CPACK_LUMENO_CHANGELOG} (gzip missing at configure time?)")
endif()
file(COPY ${CPACK_LUMENO_CHANGELOG} DESTINATION ${usr}/share/doc/lumeno)
# Debian keeps every licence in the one copyright file, which quotes these texts.
file(REMOVE_RECURSE ${usr}/share/doc/lumeno/licences)
