# site.cmake: the last step of putting the site together (cmake -P), once the
# page's files, the program and the pack are in LUMENO_SITE:
#   - index.html from web/index.html, told the sizes of lumeno.wasm and
#     lumeno.pack so its loading bar knows how far it has come, and a hash of
#     both, which names the pictures of the splash the page keeps;
#   - sw.js from web/sw.js.in, listing every published file with its SHA-256
#     and named after a hash of them all, so each build has a cache of its own.
# Everything below LUMENO_SITE is published except the build's own folders
# (a CMake tree, the web libraries, the test pictures) and hidden files.
#   cmake -DLUMENO_SITE=... -DLUMENO_PAGE=web/index.html -DLUMENO_WORKER=web/sw.js.in -P site.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var LUMENO_SITE LUMENO_PAGE LUMENO_WORKER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "site.cmake needs -D${var}=...")
  endif()
endforeach()

set(bytes "")
set(drawn "")
foreach(name lumeno.wasm lumeno.pack)
  if(NOT EXISTS ${LUMENO_SITE}/${name})
    message(FATAL_ERROR "site.cmake: ${LUMENO_SITE}/${name} is missing")
  endif()
  file(SIZE ${LUMENO_SITE}/${name} size)
  string(APPEND bytes "\"${name}\":${size},")
  file(SHA256 ${LUMENO_SITE}/${name} hash)
  string(APPEND drawn "${hash}")
endforeach()
string(REGEX REPLACE ",$" "" bytes "${bytes}")
set(LUMENO_FILE_BYTES "{${bytes}}")
# What the game draws depends on the program and the pack only: a picture
# the page keeps of its first frame is good for as long as both are the same.
string(SHA256 drawn "${drawn}")
string(SUBSTRING ${drawn} 0 16 LUMENO_DRAWN_BY)
configure_file(${LUMENO_PAGE} ${LUMENO_SITE}/index.html @ONLY)

file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${LUMENO_SITE} ${LUMENO_SITE}/*)
file(GLOB_RECURSE markers LIST_DIRECTORIES false RELATIVE ${LUMENO_SITE}
     ${LUMENO_SITE}/*/CMakeCache.txt ${LUMENO_SITE}/*/.built)
set(skipped shots)
foreach(marker IN LISTS markers)
  get_filename_component(folder ${marker} DIRECTORY)
  list(APPEND skipped ${folder})
endforeach()
set(files "")
foreach(file IN LISTS found)
  set(keep TRUE)
  if(file STREQUAL "sw.js" OR file MATCHES "(^|/)\\.")
    set(keep FALSE)
  endif()
  foreach(folder IN LISTS skipped)
    string(FIND "${file}" "${folder}/" at)
    if(at EQUAL 0)
      set(keep FALSE)
    endif()
  endforeach()
  if(keep)
    list(APPEND files ${file})
  endif()
endforeach()
list(SORT files)

set(hashes "")
set(listed "")
set(each "")
foreach(file IN LISTS files)
  file(SHA256 ${LUMENO_SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND listed "\"${file}\", ")
  string(APPEND each "  \"${file}\": \"${hash}\",\n")
endforeach()
# Each file's SHA-256, so the worker can take this build's files from the HTTP cache.
string(REGEX REPLACE ",\n$" "\n" LUMENO_SITE_HASHES "${each}")
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 LUMENO_SITE_VERSION)
string(REGEX REPLACE ", $" "" LUMENO_SITE_FILES "${listed}")
configure_file(${LUMENO_WORKER} ${LUMENO_SITE}/sw.js @ONLY)
list(LENGTH files count)
message(STATUS "sw.js: version ${LUMENO_SITE_VERSION}, ${count} files")
