# What the metainfo and the Debian changelog get from a NEWS.md.
#   cmake -DNEWS=FILE -DVERSION=V -P check-news.cmake
# Prints the release date, the <release> elements and the changelog; the test
# compares them with what a reader of NEWS.md expects.
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/news.cmake)
lumeno_read_news(${NEWS} ${VERSION} "A Packager <packager@example.org>" 2)
set(expected_appstream [=[    <release version="0.2.0" date="2027-01-05">
      <description>
        <ul>
          <li>Fixes &lt;b&gt; &amp; "quotes"; also semicolons; here.</li>
          <li>A long item that goes on and on, long enough that the Debian changelog has to wrap it onto a second line, continued in NEWS.md as well.</li>
        </ul>
      </description>
    </release>
    <release version="0.1.0" date="2026-12-22">
      <description>
        <ul>
          <li>First release.</li>
        </ul>
      </description>
    </release>]=])
set(expected_changelog [=[lumeno (0.2.0-2) unstable; urgency=medium

  * Fixes <b> & "quotes"; also semicolons; here.
  * A long item that goes on and on, long enough that the Debian changelog has
    to wrap it onto a second line, continued in NEWS.md as well.

 -- A Packager <packager@example.org>  Tue, 05 Jan 2027 12:00:00 +0000

lumeno (0.1.0-2) unstable; urgency=medium

  * First release.

 -- A Packager <packager@example.org>  Tue, 22 Dec 2026 12:00:00 +0000
]=])
set(failed FALSE)
foreach(what IN ITEMS RELEASE_DATE APPSTREAM_RELEASES DEBIAN_CHANGELOG)
  if(what STREQUAL RELEASE_DATE)
    set(want 2027-01-05)
  elseif(what STREQUAL APPSTREAM_RELEASES)
    set(want "${expected_appstream}")
  else()
    set(want "${expected_changelog}")
  endif()
  if(NOT "${LUMENO_${what}}" STREQUAL "${want}")
    message(SEND_ERROR "LUMENO_${what} is\n${LUMENO_${what}}\nnot\n${want}")
    set(failed TRUE)
  endif()
endforeach()
if(NOT failed)
  message(STATUS "news: ok")
endif()
