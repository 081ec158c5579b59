#!/usr/bin/env bash
# Installs a built tree into a temporary DESTDIR under /usr, checks what a
# desktop and a packager see there, plays the installed game from it, and
# uninstalls again.
#   check-install.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build=${1:?usage: check-install.sh BUILD_DIR SOURCE_DIR}
source=${2:?usage: check-install.sh BUILD_DIR SOURCE_DIR}
id=io.github.lumeno.Lumeno

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for tool in desktop-file-validate appstreamcli groff lexgrog; do
  command -v "$tool" >/dev/null ||
    { echo "check-install: $tool is missing (scripts/install-deps installs it)" >&2; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
usr=$root/usr

if ! DESTDIR=$root cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
fi

# Exactly these files, so that nothing is forgotten and nothing stray is shipped.
cat >"$tmp/expected" <<EOF
/usr/bin/lumeno
/usr/bin/lumeno-save
/usr/lib/systemd/user/lumeno-remind.service
/usr/lib/systemd/user/lumeno-remind.timer
/usr/share/applications/$id.desktop
/usr/share/doc/lumeno/copyright
/usr/share/icons/hicolor/128x128/apps/$id.png
/usr/share/icons/hicolor/256x256/apps/$id.png
/usr/share/icons/hicolor/48x48/apps/$id.png
/usr/share/icons/hicolor/scalable/apps/$id.svg
/usr/share/lumeno/lumeno.pack
/usr/share/man/man6/lumeno-save.6
/usr/share/man/man6/lumeno.6
/usr/share/metainfo/$id.metainfo.xml
EOF
(cd "$source/resources/LICENSES" && find . -type f | sed 's|^\.|/usr/share/doc/lumeno/licences|') >>"$tmp/expected"
LC_ALL=C sort -o "$tmp/expected" "$tmp/expected"
(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\.||' | LC_ALL=C sort) >"$tmp/actual"
diff -u "$tmp/expected" "$tmp/actual" >&2 || fail "installed files differ from the list above"

for program in lumeno lumeno-save; do
  [[ -x $usr/bin/$program ]] || fail "$program is not installed as an executable"
done
grep -qx "ExecStart=/usr/bin/lumeno remind" "$usr/lib/systemd/user/lumeno-remind.service" ||
  fail "the reminder service does not start the installed /usr/bin/lumeno"
cmp -s "$build/lumeno.pack" "$usr/share/lumeno/lumeno.pack" || fail "the installed pack is not the built one"

# The desktop entry, and the names the other files use to find each other.
desktop=$usr/share/applications/$id.desktop
desktop-file-validate "$desktop" >&2 || fail "desktop-file-validate $id.desktop"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[[ $(entry Name) == Lumeno ]] || fail "desktop Name is '$(entry Name)'"
[[ $(entry Exec) == lumeno ]] || fail "desktop Exec is '$(entry Exec)'"
[[ -x $usr/bin/$(entry Exec) ]] || fail "desktop Exec names no installed program"
[[ $(entry Categories) == "Game;LogicGame;" ]] || fail "desktop Categories is '$(entry Categories)'"
[[ -n $(entry Comment) ]] || fail "desktop entry has no English Comment"
[[ -n $(entry 'Comment\[pt_BR\]') ]] || fail "desktop entry has no Comment[pt_BR]"
[[ $(entry Comment) != "$(entry 'Comment\[pt_BR\]')" ]] || fail "Comment[pt_BR] is not translated"
icon=$(entry Icon)
for size in 48 128 256; do
  png=$usr/share/icons/hicolor/${size}x$size/apps/$icon.png
  if [[ ! -f $png ]]; then
    fail "no $size px icon named after the desktop Icon '$icon'"
    continue
  fi
  # The PNG header: signature, then the IHDR chunk with width and height.
  header=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
  [[ ${header:0:16} == 89504e470d0a1a0a ]] || fail "$size px icon is not a PNG"
  dims=$((16#${header:32:8}))x$((16#${header:40:8}))
  [[ $dims == "${size}x$size" ]] || fail "$size px icon is $dims"
done
grep -q '<svg' "$usr/share/icons/hicolor/scalable/apps/$icon.svg" 2>/dev/null ||
  fail "no scalable SVG icon named after the desktop Icon '$icon'"

metainfo=$usr/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$tmp/appstream.log" 2>&1 ||
  { cat "$tmp/appstream.log" >&2; fail "appstreamcli validate $id.metainfo.xml"; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch the installed desktop entry"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo id is not $id"

# The committed PNGs must be renders of the committed SVG.
if command -v rsvg-convert >/dev/null; then
  "$source/data/icons/render.sh" --check || fail "the committed icons are stale"
else
  fail "rsvg-convert is missing (librsvg2-bin), so the icons cannot be checked against the SVG"
fi

# Manual pages: groff reports its warnings on stderr but still exits 0.
for page in man6/lumeno.6 man6/lumeno-save.6; do
  file=$usr/share/man/$page
  warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$file" 2>&1)
  [[ -z $warnings ]] || fail "groff warns on $page: $warnings"
  name=$(basename "$page")
  name=${name%.*}
  whatis=$(lexgrog "$file" 2>&1) || fail "lexgrog cannot read the NAME section of $page: $whatis"
  [[ $whatis == *"\"$name - "* ]] || fail "the NAME section of $page does not describe $name: $whatis"
  section=${page%%/*}
  section=${section#man}
  title=$(sed -n 's/^\.TH //p' "$file" | tr -d '\\"')
  [[ $title == "${name^^} $section "* ]] || fail "$page declares itself as '$title', not ${name^^}($section)"
done

# The installed game finds its pack through its prefix: no --pack, no LUMENO_PACK.
printf 'start\nexpect screen Splash\n' >"$tmp/splash.lms"
play() {
  env -u LUMENO_PACK HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" \
    "$usr/bin/lumeno" --script "$tmp/splash.lms" >"$tmp/play.out" 2>"$tmp/play.err"
}
play
rc=$?
[[ $rc -eq 0 ]] || fail "the installed game did not play a script (exit $rc): $(cat "$tmp/play.out" "$tmp/play.err")"
grep -q ': ok$' "$tmp/play.out" || fail "the script report is not ok: $(cat "$tmp/play.out")"

# The build tree's pack would do as well, so prove it was the installed one
# that was read: spoilt, it must be the pack the game complains about.
printf 'not a pack' >"$usr/share/lumeno/lumeno.pack"
play
rc=$?
[[ $rc -eq 1 ]] || fail "with its installed pack spoilt the game exited $rc, not 1"
grep -qF "$usr/share/lumeno/lumeno.pack" "$tmp/play.err" ||
  fail "the game did not read the pack under its prefix: $(cat "$tmp/play.err")"
# With no pack there at all it says where it looked, and never falls back on
# the build tree.
rm "$usr/share/lumeno/lumeno.pack"
play
rc=$?
[[ $rc -eq 1 ]] || fail "with no installed pack the game exited $rc, not 1"
grep -qF "looked for $usr/bin/lumeno.pack and $usr/share/lumeno/lumeno.pack" "$tmp/play.err" ||
  fail "with no pack the game did not say where it looked: $(cat "$tmp/play.err")"

# Uninstalling removes every installed file and the game's own folder.
DESTDIR=$root cmake -DLUMENO_MANIFEST="$build/install_manifest.txt" -P "$source/cmake/install.cmake" \
  >"$tmp/uninstall.log" 2>&1 || { cat "$tmp/uninstall.log" >&2; fail "the uninstaller failed"; }
left=$(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\.||')
[[ -z $left ]] || fail "files left after uninstalling: $left"
[[ ! -e $usr/share/lumeno ]] || fail "share/lumeno is left after uninstalling"
[[ ! -e $usr/share/doc/lumeno ]] || fail "share/doc/lumeno is left after uninstalling"

if ((failures)); then
  echo "check-install: $failures failure(s)" >&2
  exit 1
fi
echo "check-install: ok"
