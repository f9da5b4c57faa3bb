#!/usr/bin/env bash
# Installs the package `make package` made (apt brings what it depends on),
# checks what a user does with it, and removes it again:
#   - every program in bin answers --version, and no installed program or
#     library misses a library;
#   - the launcher's folder starts both editors under the names it uses;
#   - the menu entries are valid (when desktop-file-validate is at hand) and
#     the file types are in the MIME database;
#   - the manual is installed, and every link and picture of its pages leads
#     to an installed file;
#   - with xvfb-run and xdotool at hand: each menu entry's command opens its
#     window on a virtual display, the launcher, started from another
#     folder, opens both editors from its buttons, and F1 in each editor
#     opens the installed manual.
# Needs root (sudo otherwise). Leaves a package of the same name that is
# installed already alone, and stops.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"

# --- on the virtual display (the script runs itself under xvfb-run) -------

# Waits for a visible window whose title matches; prints its id.
window_named() { timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -1; }

# Ends the programs owning the given windows, and waits until they are gone
# (so a later search does not find their windows).
close_windows() {
  local pid
  for w in "$@"; do
    pid="$(xdotool getwindowpid "$w")"
    kill "$pid"
    timeout 10 tail --pid="$pid" -s 0.1 -f /dev/null || true
  done
}

# Whether a window with this title appears (then closed again); says so
# with the check's text.
expect_window() {
  local w
  if w="$(window_named "$1")" && [ -n "$w" ]; then
    echo "ok   $2"
    close_windows "$w"
  else
    echo "FAIL $2"
    return 1
  fi
}

on_display() {
  local status=0 folder
  folder="$(mktemp -d)"
  cd "$folder"
  # What the menu starts: each entry's command, without its file argument.
  for entry in runbay dabra sattune; do
    local exec_line title
    exec_line="$(sed -n 's/^Exec=//p' "/usr/share/applications/$entry.desktop" | sed 's/ %[fFuU]//')"
    case "$entry" in
      runbay) title='^Vomra PC-Program - 1$' ;;
      dabra) title='Tornel$' ;;
      sattune) title='Sattune$' ;;
    esac
    $exec_line &
    expect_window "$title" "menu entry $entry opens its window" || status=1
  done

  # The launcher's buttons: the first has the focus at start, Tab moves it to
  # the second; Space presses the button with the focus.
  runbay &
  local launcher
  launcher="$(window_named '^Vomra PC-Program - 1$')"
  for press in "space:Tornel$:database editor" "Tab space:Sattune$:settings editor"; do
    IFS=: read -r keys title what <<<"$press"
    xdotool windowfocus --sync "$launcher"
    # shellcheck disable=SC2086 # one key name per word
    xdotool key $keys
    expect_window "$title" "the launcher starts the $what" || status=1
  done
  close_windows "$launcher"

  # F1 opens the manual's window, which an installed program finds only
  # where the package put it.
  for press in "dabra:Tornel$" "sattune:Sattune$"; do
    IFS=: read -r program title <<<"$press"
    "$program" &
    local editor manual
    editor="$(window_named "$title")"
    xdotool windowfocus --sync "$editor"
    xdotool key F1
    if manual="$(window_named ' - Manual$')" && [ -n "$manual" ]; then
      echo "ok   F1 in $program opens the installed manual"
    else
      echo "FAIL F1 in $program opens the installed manual"
      status=1
    fi
    close_windows "$editor"
  done
  rmdir "$folder"
  return $status
}

if [ "${1:-}" = "--on-display" ]; then
  on_display
  exit
fi

# --- installing, checking, removing ----------------------------------------

debs=("${BUILD:-$root/build}"/package/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "No single package in ${BUILD:-$root/build}/package: run make package first." >&2
  exit 1
fi
# apt reads a relative path without "./" (BUILD=build) as a package name.
deb="$(realpath "${debs[0]}")"
name="$(dpkg-deb -f "$deb" Package)"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed"; then
  echo "$name is installed already: not touching it." >&2
  exit 1
fi
trap '$SUDO dpkg --purge "$name" >/dev/null' EXIT
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "$deb" >/dev/null

status=0
check() {
  local what="$1"
  shift
  if "$@" >/dev/null 2>&1; then echo "ok   $what"; else
    echo "FAIL $what"
    status=1
  fi
}
# shellcheck disable=SC2317 # called through check
resolves() { ! ldd "$1" | grep -q "not found"; }
# shellcheck disable=SC2317 # called through check
knows_glob() { grep -q "^[0-9]*:$1:$2$" /usr/share/mime/globs2; }

export QT_QPA_PLATFORM=offscreen
mapfile -t files < <(dpkg -L "$name")
for f in "${files[@]}"; do
  if [ ! -f "$f" ] || [ -L "$f" ]; then continue; fi
  case "$f" in
    /usr/bin/*) check "$f --version" "$f" --version ;;
  esac
  if file -b "$f" | grep -q "^ELF"; then check "$f finds its libraries" resolves "$f"; fi
done
for program in Loader2.3.exe Sattune3.1.exe; do
  check "the launcher's folder starts $program" "/usr/libexec/runbay/$program" --version
done
check "runbay answers from another folder" bash -c 'cd / && runbay --version'
# The printed lists need no display: the tools start Qt without one.
# shellcheck disable=SC2317 # called through check
prints_without_display() {
  local dir
  dir=$(mktemp -d)
  dabra-cli new "$dir/a.bin" &&
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM dabra-cli print "$dir/a.bin" --pdf "$dir/a.pdf" &&
    test -s "$dir/a.pdf"
  local result=$?
  rm -rf "$dir"
  return $result
}
check "dabra-cli print writes a PDF without a display" prints_without_display
if command -v desktop-file-validate >/dev/null; then
  for entry in runbay dabra sattune; do
    check "menu entry $entry is valid" desktop-file-validate "/usr/share/applications/$entry.desktop"
  done
else
  echo "skip the menu entries' validation: no desktop-file-validate (desktop-file-utils)"
fi
# Every relative link and picture of an installed page leads to an
# installed file (a web address is left alone).
# shellcheck disable=SC2317 # called through check
links_resolve() {
  local page="$1" target
  while read -r target; do
    [ -e "$(dirname "$page")/$target" ] || { echo "$page: $target" >&2; return 1; }
  done < <(grep -o '](\([^)#]*\)' "$page" | sed 's/^](//' | grep -v '://' || true)
}
manual="/usr/share/$name/manual"
check "the manual is installed ($manual/index.md)" test -f "$manual/index.md"
for page in "$manual"/*.md; do
  check "every link and picture of the manual's $(basename "$page") resolves" links_resolve "$page"
done
check "the MIME database knows .tcd" knows_glob application/x-sattune-settings '\*\.tcd'
check "the MIME database knows .bin" knows_glob application/x-dabra-database '\*\.bin'

if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
  unset QT_QPA_PLATFORM
  xvfb-run -a "$0" --on-display 2> >(grep -v "^QStandardPaths" >&2) || status=1
else
  echo "skip the windows: no xvfb-run (xvfb, xauth) or xdotool"
fi
exit $status
