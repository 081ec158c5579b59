#!/usr/bin/env bash
# What scripts and packagers rely on from lumeno's command line: --version,
# --help (every flag of which the manual page documents) and a one-line error
# with exit 2 for a wrong command line; lumeno-save answers --version, -h and
# --help the same way.
#   check-command-line.sh LUMENO VERSION MAN_PAGE LUMENO_SAVE
set -uo pipefail

lumeno=${1:?usage: check-command-line.sh LUMENO VERSION MAN_PAGE}
version=${2:?usage: check-command-line.sh LUMENO VERSION MAN_PAGE}
page=${3:?usage: check-command-line.sh LUMENO VERSION MAN_PAGE LUMENO_SAVE}
save_tool=${4:?usage: check-command-line.sh LUMENO VERSION MAN_PAGE LUMENO_SAVE}

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A pack that cannot exist: none of these may need one, and a run that got as
# far as loading it would exit 1, not 0 or 2.
program=$lumeno
run() {
  LUMENO_PACK=$tmp/no-such.pack HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data \
    "$program" "$@" >"$tmp/out" 2>"$tmp/err" </dev/null
}

for program in "$lumeno" "$save_tool"; do
  name=$(basename "$program")
  run --version
  rc=$?
  [[ $rc -eq 0 ]] || fail "$name --version exited $rc"
  [[ $(cat "$tmp/out") == "$name $version" ]] || fail "$name --version printed '$(cat "$tmp/out")', not '$name $version'"
  [[ ! -s $tmp/err ]] || fail "$name --version wrote to stderr: $(cat "$tmp/err")"
  for help in --help -h; do
    run "$help"
    rc=$?
    [[ $rc -eq 0 ]] || fail "$name $help exited $rc"
    [[ $(head -n 1 "$tmp/out") == "usage: $name "* ]] || fail "$name $help does not start with a usage line"
    grep -q -- '--version' "$tmp/out" || fail "$name $help does not list --version"
    [[ ! -s $tmp/err ]] || fail "$name $help wrote to stderr: $(cat "$tmp/err")"
  done
done
program=$lumeno

# Every flag --help lists is in the manual page.
run --help
flags=$(grep -oE -- '--[a-z][a-z-]*' "$tmp/out" | sort -u)
[[ -n $flags ]] || fail "--help lists no flags"
documented=$(sed 's/\\-/-/g' "$page")
for flag in $flags; do
  grep -qE -- "(^|[^a-z-])$flag([^a-z-]|$)" <<<"$documented" || fail "$flag is in --help but not in $(basename "$page")"
done

# Wrong command lines: one line on stderr naming the culprit, nothing on stdout, exit 2.
# In the table '' stands for an empty argument.
while IFS='|' read -r culprit args; do
  read -ra argv <<<"$args"
  for i in "${!argv[@]}"; do
    [[ ${argv[i]} == "''" ]] && argv[i]=
  done
  run "${argv[@]}"
  rc=$?
  [[ $rc -eq 2 ]] || fail "'$args' exited $rc, not 2"
  [[ ! -s $tmp/out ]] || fail "'$args' wrote to stdout: $(cat "$tmp/out")"
  [[ $(wc -l <"$tmp/err") -eq 1 ]] || fail "'$args' did not give a one-line error: $(cat "$tmp/err")"
  grep -q "^lumeno: .*$culprit" "$tmp/err" || fail "'$args' error does not name $culprit: $(cat "$tmp/err")"
done <<'EOF'
--no-such-flag|--no-such-flag
-x|-x
--frobnicate|--text --frobnicate
frobnicate|frobnicate
--help|--help=yes
--script|--script
--size|--size 12
a width of 90 to 8000 and a height of 160 to 8000|--size 10x10
"5x9000"|--size 5x9000
--ads|--ads=sometimes
--level|--level two
--data-dir|--data-dir ''
--data-dir|--data-dir=
--pack|--pack ''
--script|--script ''
--screenshot|--screenshot '' --screen Main
--screen|--screenshot x.png --screen ''
--panel|--panel=
/etc|--script /etc
/nonexistent/x.lms|--script /nonexistent/x.lms
/etc|--screenshot x.png --script /etc
EOF

if ((failures)); then
  echo "check-command-line: $failures failure(s)" >&2
  exit 1
fi
echo "check-command-line: ok"
