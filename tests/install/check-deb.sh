#!/usr/bin/env bash
# Builds the Debian package from a built tree, installs it with dpkg into a
# scratch root, plays the installed game from /usr/games, removes the package
# again and checks that nothing of it is left.
#   check-deb.sh BUILD_DIR VERSION SCRIPT.lms
# Exits 77 (skipped) where dpkg or CPack is missing.
set -uo pipefail

build=${1:?usage: check-deb.sh BUILD_DIR VERSION SCRIPT.lms}
version=${2:?usage: check-deb.sh BUILD_DIR VERSION SCRIPT.lms}
script=${3:?usage: check-deb.sh BUILD_DIR VERSION SCRIPT.lms}
id=io.github.lumeno.Lumeno

for tool in dpkg dpkg-deb dpkg-shlibdeps cpack; do
  command -v "$tool" >/dev/null ||
    { echo "check-deb: SKIPPED, $tool is missing (dpkg-dev and cmake install it)"; exit 77; }
done

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log" >&2
  echo "FAIL: cpack" >&2
  exit 1
fi
debs=("$tmp"/out/lumeno_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL: cpack made no single lumeno_*.deb" >&2; exit 1; }
deb=${debs[0]}
field() { dpkg-deb -f "$deb" "$1"; }
arch=$(dpkg --print-architecture)
[[ $(basename "$deb") == "lumeno_$(field Version)_$arch.deb" ]] || fail "package file name $(basename "$deb")"
[[ $(field Version) == "$version-"* ]] || fail "package version $(field Version) is not $version-REVISION"
[[ $(field Section) == games ]] || fail "section $(field Section)"
# dpkg-shlibdeps found the libraries the programs link.
for library in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libstdc++6 libc6; do
  [[ $(field Depends) == *"$library "* ]] || fail "Depends lacks $library: $(field Depends)"
done

# Exactly these files, all under /usr.
cat >"$tmp/expected" <<EOF
/usr/games/lumeno
/usr/games/lumeno-save
/usr/lib/systemd/user/lumeno-remind.service
/usr/lib/systemd/user/lumeno-remind.timer
/usr/share/applications/$id.desktop
/usr/share/doc/lumeno/changelog.Debian.gz
/usr/share/doc/lumeno/copyright
/usr/share/icons/hicolor/128x128/apps/$id.png
/usr/share/icons/hicolor/256x256/apps/$id.png
/usr/share/icons/hicolor/48x48/apps/$id.png
/usr/share/icons/hicolor/scalable/apps/$id.svg
/usr/share/lumeno/lumeno.pack
/usr/share/man/man6/lumeno-save.6.gz
/usr/share/man/man6/lumeno.6.gz
/usr/share/metainfo/$id.metainfo.xml
EOF
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|; /[^/]$/p' | LC_ALL=C sort >"$tmp/listed"
diff -u "$tmp/expected" "$tmp/listed" >&2 || fail "the package's files differ from the list above"

# The package brings no maintainer scripts, so a dpkg root without chroot
# installs it as a real system would.
dpkg-deb -e "$deb" "$tmp/control"
for maintainer_script in preinst postinst prerm postrm config; do
  [[ ! -e $tmp/control/$maintainer_script ]] || fail "unexpected maintainer script $maintainer_script"
done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/lumeno/changelog.Debian.gz | gzip -dc >"$tmp/changelog" ||
  fail "changelog.Debian.gz is not gzip"
head -n 1 "$tmp/changelog" | grep -q "^lumeno ($(field Version)) " ||
  fail "the changelog does not open with this version: $(head -n 1 "$tmp/changelog")"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/lib/systemd/user/lumeno-remind.service >"$tmp/service"
grep -qx 'ExecStart=/usr/games/lumeno remind' "$tmp/service" ||
  fail "the reminder service does not start /usr/games/lumeno: $(grep ExecStart "$tmp/service")"

root=$tmp/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The libraries are the running system's: the scratch database does not know them.
dpkg_root() {
  dpkg --root="$root" --force-not-root --force-script-chrootless --log=/dev/null "$@"
}
if ! dpkg_root --force-depends -i "$deb" >"$tmp/dpkg.log" 2>&1; then
  cat "$tmp/dpkg.log" >&2
  echo "FAIL: dpkg -i" >&2
  exit 1
fi
(cd "$root" && find usr \( -type f -o -type l \) | sed 's|^|/|' | LC_ALL=C sort) >"$tmp/installed"
diff -u "$tmp/listed" "$tmp/installed" >&2 || fail "dpkg installed other files than the package lists"

games=$root/usr/games
out=$(env -u LUMENO_PACK "$games/lumeno" --version 2>&1)
[[ $out == "lumeno $version" ]] || fail "installed lumeno --version printed '$out'"
# No --pack, no LUMENO_PACK: the game finds /usr/share/lumeno from /usr/games.
env -u LUMENO_PACK HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" \
  "$games/lumeno" --script "$script" >"$tmp/play.out" 2>"$tmp/play.err"
rc=$?
[[ $rc -eq 0 ]] || fail "the installed game did not play $(basename "$script") (exit $rc): $(cat "$tmp/play.out" "$tmp/play.err")"
grep -q ': ok$' "$tmp/play.out" || fail "the script report is not ok: $(cat "$tmp/play.out")"
# The build tree's pack would do as well: spoilt, the installed one must be the one read.
cp "$root/usr/share/lumeno/lumeno.pack" "$tmp/pack.keep"
printf 'not a pack' >"$root/usr/share/lumeno/lumeno.pack"
env -u LUMENO_PACK HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" \
  "$games/lumeno" --script "$script" >"$tmp/play.out" 2>"$tmp/play.err"
grep -qF "$root/usr/share/lumeno/lumeno.pack" "$tmp/play.err" ||
  fail "the installed game did not read the pack under /usr/share/lumeno: $(cat "$tmp/play.err")"
cp "$tmp/pack.keep" "$root/usr/share/lumeno/lumeno.pack"

# Nothing installed names the build tree, and the installed game plays with
# that folder gone: here hidden under an empty tmpfs, in a mount namespace of
# its own (where this system allows one).
named=$(grep -rlF "$(realpath "$build")" "$root/usr")
[[ -z $named ]] || fail "installed files name the build folder $build: $named"
if unshare --mount --map-root-user true 2>/dev/null; then
  unshare --mount --map-root-user sh -c 'mount -t tmpfs none "$1" && shift && exec "$@"' sh "$(realpath "$build")" \
    env -u LUMENO_PACK HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data2" \
    "$games/lumeno" --script "$script" >"$tmp/play.out" 2>"$tmp/play.err"
  rc=$?
  [[ $rc -eq 0 ]] || fail "with its build folder gone the installed game did not play (exit $rc): $(cat "$tmp/play.out" "$tmp/play.err")"
else
  echo "check-deb: no mount namespace here, so the build folder stays in sight"
fi
"$games/lumeno-save" --help >/dev/null 2>&1 || fail "installed lumeno-save --help failed"

if ! dpkg_root --purge lumeno >"$tmp/remove.log" 2>&1; then
  cat "$tmp/remove.log" >&2
  fail "dpkg --purge"
fi
left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg' \
  -not -path './var/lib/dpkg/*')
[[ -z $left ]] || fail "left after removing the package: $left"
[[ -z $(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${db:Status-Status}' lumeno 2>/dev/null) ]] ||
  fail "dpkg still knows the package after the purge"

if ((failures)); then
  echo "check-deb: $failures failure(s)" >&2
  exit 1
fi
echo "check-deb: ok ($(basename "$deb"))"
