# The resource pack, the same for the desktop and the web build: resources/
# as committed, except that what weighs most on a download goes in lighter:
#   - the fonts cut down to the characters the game can show (fonttools'
#     pyftsubset); a character outside them draws the font's missing-glyph box;
#   - the music and the longer sounds as Ogg Vorbis (vorbis-tools' oggenc).
# The committed originals stay the sources: the sound generator writes WAVE
# and the fonts come whole from DejaVu.
#   lumeno_resource_pack(PACK COMMAND packing-tool... DEPENDS targets...)

get_filename_component(LUMENO_RESOURCES ${CMAKE_CURRENT_LIST_DIR}/../resources ABSOLUTE)

# Latin letters with every accent Portuguese and English words and names use
# (and their neighbours in Latin Extended-A, for typed words), punctuation and
# the few symbols the screens draw. The asset tests check that every character
# of the game's texts is here.
set(LUMENO_FONT_UNICODES
  U+0020-007E U+00A0-017F U+2010-2027 U+2030-203A U+20AC U+2122 U+2190-2193
  U+21C4 U+2212 U+232B U+25B2 U+25BC U+2630 U+2713-2717 U+2B07 U+FFFD)
# Clips long enough that Ogg pays; the shortest stay WAVE, smaller than an Ogg header.
set(LUMENO_OGG_CLIPS music/level music/win sound/right sound/wrong sound/inappropriate
  sound/already_found)
set(LUMENO_OGG_QUALITY 1)

function(lumeno_resource_pack pack)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "COMMAND;DEPENDS")
  find_program(LUMENO_PYFTSUBSET pyftsubset REQUIRED)
  find_program(LUMENO_OGGENC oggenc REQUIRED)
  set(lighter ${CMAKE_BINARY_DIR}/lighter-resources)
  list(JOIN LUMENO_FONT_UNICODES "," unicodes)
  set(made)

  file(GLOB fonts CONFIGURE_DEPENDS ${LUMENO_RESOURCES}/fonts/*.ttf)
  foreach(font ${fonts})
    get_filename_component(name ${font} NAME)
    set(out ${lighter}/fonts/${name})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${lighter}/fonts
      COMMAND ${LUMENO_PYFTSUBSET} ${font} --unicodes=${unicodes} --notdef-outline
              "--name-IDs=*" "--name-languages=*" --drop-tables+=FFTM --output-file=${out}
      DEPENDS ${font} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
      COMMENT "Cutting ${name} down to the game's characters" VERBATIM)
    list(APPEND made ${out})
  endforeach()

  foreach(clip ${LUMENO_OGG_CLIPS})
    get_filename_component(dir ${clip} DIRECTORY)
    set(out ${lighter}/${clip}.ogg)
    # A fixed stream serial number: the same WAVE gives the same bytes.
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${lighter}/${dir}
      COMMAND ${LUMENO_OGGENC} --quiet -q ${LUMENO_OGG_QUALITY} --serial 1 -o ${out}
              ${LUMENO_RESOURCES}/${clip}.wav
      DEPENDS ${LUMENO_RESOURCES}/${clip}.wav ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
      COMMENT "Encoding ${clip} as Ogg Vorbis" VERBATIM)
    list(APPEND made ${out})
  endforeach()

  file(GLOB_RECURSE committed CONFIGURE_DEPENDS ${LUMENO_RESOURCES}/*)
  add_custom_command(
    OUTPUT ${pack}
    COMMAND ${arg_COMMAND} ${LUMENO_RESOURCES} ${pack} ${lighter}
    DEPENDS ${arg_DEPENDS} ${committed} ${made}
    COMMENT "Packing resources" VERBATIM)
  add_custom_target(resource_pack ALL DEPENDS ${pack})
endfunction()
