# package.cmake: the Debian package, built by CPack (`make deb`).
#
# The package holds what `cmake --install` puts under /usr, with the programs
# moved to /usr/games (cmake/deb-layout.cmake) and Debian's changelog added.
# dpkg-shlibdeps finds the libraries it depends on.

# The changelog Debian wants, compressed without a timestamp so that two
# builds give the same bytes.
set(LUMENO_DEB_CHANGELOG ${LUMENO_GENERATED}/changelog.Debian)
file(WRITE ${LUMENO_DEB_CHANGELOG} "${LUMENO_DEBIAN_CHANGELOG}")
find_program(LUMENO_GZIP gzip)
if(LUMENO_GZIP)
  execute_process(COMMAND ${LUMENO_GZIP} -9nkf ${LUMENO_DEB_CHANGELOG} RESULT_VARIABLE gzip_status)
  if(NOT gzip_status EQUAL 0)
    message(FATAL_ERROR "gzip ${LUMENO_DEB_CHANGELOG} failed")
  endif()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumeno)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lumeno developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word game in Brazilian Portuguese and English")
set(CPACK_PACKAGE_DESCRIPTION "Lumeno is a casual word game in Brazilian Portuguese and in English.
Each level shows a main word; type words spelt from its letters, each
letter used at most once per word, before the countdown runs out. Words
are checked against a real dictionary. It plays in a window or in the
terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${LUMENO_DEBIAN_REVISION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LUMENO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/lumeno/lumeno)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb-layout.cmake)
set(CPACK_LUMENO_CHANGELOG ${LUMENO_DEB_CHANGELOG}.gz)

include(CPack)
