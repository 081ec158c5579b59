#!/usr/bin/env bash
# scripts/check-includes over small planted trees: an include the folder rules
# forbid fails it however it is spelt (through "..", in angle brackets), and
# the allowed spellings pass.
#   check-includes-test.sh CHECK_INCLUDES
set -uo pipefail

check=${1:?usage: check-includes-test.sh CHECK_INCLUDES}
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A tree where level/ includes play/, so play/ must not include level/.
plant() {
  rm -rf "$tmp/tree"
  mkdir -p "$tmp/tree/cmake" "$tmp/tree/src/platform" "$tmp/tree/src/play/deep" "$tmp/tree/src/level"
  printf 'play\nlevel\n' >"$tmp/tree/cmake/game_folders.txt"
  echo '#pragma once' >"$tmp/tree/src/platform/engine.h"
  printf '#pragma once\n#include "platform/engine.h"\n' >"$tmp/tree/src/play/word_list.h"
  printf '#pragma once\n#include "play/word_list.h"\n' >"$tmp/tree/src/level/perdeu.h"
  printf '#include "word_list.h"\n#include <vector>\n#include <nlohmann/json.hpp>\n' >"$tmp/tree/src/play/word_list.cpp"
}

expect() {
  local want=$1 what=$2 out
  out=$("$check" "$tmp/tree" 2>&1)
  local rc=$?
  if [[ $want == pass && $rc -ne 0 ]]; then fail "$what: exit $rc: $out"; fi
  if [[ $want == fail && $rc -ne 1 ]]; then fail "$what: exit $rc, expected 1: $out"; fi
  if [[ $want == fail && $out != *"level/ and play/ include each other"* && $out != *"engine includes"* ]]; then
    fail "$what: no fault named: $out"
  fi
}

plant
expect pass "the tree as planted"

while IFS= read -r line; do
  plant
  printf '%s\n' "$line" >>"$tmp/tree/src/play/word_list.cpp"
  expect fail "play/word_list.cpp with $line"
done <<'LINES'
#include "level/perdeu.h"
#include "../level/perdeu.h"
#include <level/perdeu.h>
#  include   <level/perdeu.h>
#include "./../level/perdeu.h"
#include "deep/../../level/perdeu.h"
LINES

plant
echo '#include "../../../src/level/perdeu.h"' >>"$tmp/tree/src/play/deep/x.cpp"
expect fail 'play/deep/x.cpp with "../../../src/level/perdeu.h"'

plant
echo '#include <play/word_list.h>' >>"$tmp/tree/src/platform/engine.h"
expect fail "the engine with <play/word_list.h>"

# A file named like a folder's, beside the includer, is that file and no other folder's.
plant
mkdir -p "$tmp/tree/src/play/level"
echo '#pragma once' >"$tmp/tree/src/play/level/perdeu.h"
echo '#include "level/perdeu.h"' >>"$tmp/tree/src/play/word_list.cpp"
expect pass "play/word_list.cpp with its own level/perdeu.h"

[[ $failures -eq 0 ]] && echo "check-includes-test: all cases behave"
exit $((failures > 0))
