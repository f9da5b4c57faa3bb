#!/usr/bin/env bash
# Takes the pictures of the programs shown in the README: starts each under a
# virtual X display with a settings file made here, and saves its main window
# to docs/screenshots/. Needs a built tree (make build); installs the virtual
# display, ImageMagick and xdotool when missing (these are needed for
# nothing else). SCREENSHOT_DISPLAY names the virtual display (":96").
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${BUILD:-$root/build}/bin"
out="$root/docs/screenshots"
work="$(mktemp -d)"
trap 'kill "${app_pid:-}" "${rx_pid:-}" "${sim_pid:-}" "${x_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v import >/dev/null || need+=(imagemagick)
command -v xdotool >/dev/null || need+=(xdotool)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" xauth
fi

# Waits until a window with the title appears; prints its id.
window_named() {
  for _ in $(seq 100); do
    if id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)" && [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "no window named $1" >&2
  return 1
}

# --- a settings file: little-endian 32-bit numbers, bytes, and texts as a
# length followed by the characters.
file="$work/example.tcd"
i32() { local v=$(($1 & 0xffffffff)); printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255)))"; }
u8() { printf "$(printf '\\x%02x' $(($1 & 255)))"; }
text() { i32 "${#1}"; printf '%s' "$1"; }

# name lnb motor port position high low longitude
satellites=(
  "Astra 19.2E|1|0|1|0|10600|9750|192"
  "Hotbird 13E|1|0|2|0|10600|9750|130"
  "Astra 28.2E|1|0|3|0|10600|9750|282"
  "Thor 0.8W|0|2|0|0|0|9750|8"
  "Eutelsat 5W|1|1|0|4|10600|9750|50"
)
# satellite polarisation fec frequency symbol-rate
transponders=(
  "0|1|3|11836|27500" "0|1|3|11953|27500" "0|0|3|12109|27500" "0|1|5|12188|27500" "0|0|2|12551|22000"
  "1|0|2|10971|29700" "1|1|3|11034|27500" "1|0|3|12597|27500"
  "2|1|4|10773|22000" "2|0|4|11426|27500"
  "3|1|5|11216|24500"
)
# transponder name type service-id video audio pcr pmt
channels=(
  "0|Evening News|0|28106|101|102|101|100" "0|Channel Two|0|28006|110|120|110|100"
  "1|Kids Corner|0|28007|310|320|310|300" "1|Science Now|0|28011|410|420|410|400"
  "2|Mountain TV|0|28113|510|520|510|500" "3|Classic Radio|1|28403|0|130|130|131"
  "3|Jazz Night|1|28404|0|140|140|141" "4|Sports Live|0|17501|160|161|160|170"
  "5|Arte Plus|0|6801|201|202|201|200" "6|World Report|0|7001|301|302|301|300"
  "7|Music Box|0|7101|401|402|401|400" "8|North Radio|1|5001|0|601|601|600"
  "9|Movie Night|0|5101|701|702|701|700" "10|Nordic News|0|4001|801|802|801|800"
)

{
  i32 1
  i32 ${#satellites[@]}
  for s in "${satellites[@]}"; do
    IFS='|' read -r name lnb motor port pos high low lon <<<"$s"
    text "$name"; u8 0; i32 "$lnb"; i32 "$motor"; u8 0; i32 "$port"; i32 "$pos"; i32 "$high"; i32 "$low"
    i32 "$lon"; u8 1
  done
  i32 ${#transponders[@]}
  for t in "${transponders[@]}"; do
    IFS='|' read -r sat pol fec freq sr <<<"$t"
    i32 "$sat"; i32 "$pol"; i32 "$fec"; i32 "$freq"; i32 "$sr"
  done
  i32 ${#channels[@]}
  tv=() radio=()
  n=0
  for c in "${channels[@]}"; do
    IFS='|' read -r tp name type sid v a pcr pmt <<<"$c"
    i32 "$tp"; text "$name"
    i32 "$sid"; i32 "$v"; i32 "$a"; i32 "$pcr"; i32 "$pmt"; i32 0
    # type, lock, encryption, reserved, then lock and encryption again
    u8 "$type"; u8 0; u8 $((n % 3 == 1)); u8 0; u8 0; u8 $((n % 3 == 1))
    if [ "$type" = 0 ]; then tv+=("$n"); else radio+=("$n"); fi
    n=$((n + 1))
  done
  i32 5
  text "All"; i32 0; i32 0
  text "TV"; i32 1; i32 ${#tv[@]}; for m in "${tv[@]}"; do i32 "$m"; done
  text "Radio"; i32 2; i32 ${#radio[@]}; for m in "${radio[@]}"; do i32 "$m"; done
  text "Astra 19.2E"; i32 3; i32 8; for m in 0 1 2 3 4 5 6 7; do i32 "$m"; done
  text "Evening"; i32 4; i32 3; for m in 0 12 5; do i32 "$m"; done
} >"$file"

# --- the picture. The programs keep their choices (View > Details) in a
# profile of the script's own, never the user's.
export XDG_CONFIG_HOME="$work/config"
display="${SCREENSHOT_DISPLAY:-:96}"
# -noreset: the server stays up between the programs (a reset after the
# last one closed sometimes ended it).
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
x_pid=$!
export DISPLAY="$display"
"$bin/sattune" "$file" &
app_pid=$!
title="Sattune : $file"
mkdir -p "$out"
for _ in $(seq 100); do
  if timeout 5 import -window "$title" "$work/shot.png" 2>/dev/null; then break; fi
  sleep 0.1
done
sleep 1  # let the first paint finish before the real picture
timeout 10 import -window "$title" "$out/sattune.png"
echo "wrote $out/sattune.png"

# --- the favourites panel filled by drag and drop: three channels dragged
# from the channel list onto the second row of the user group "Evening",
# then its last row dragged to the top. The places are those of the
# window's starting layout, relative to the window.
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
"$bin/sattune" "$file" &
app_pid=$!
wid=""
for _ in $(seq 100); do
  wid="$(xdotool search --name "^Sattune : " 2>/dev/null | head -1 || true)"
  if [ -n "$wid" ] && timeout 5 import -window "$wid" "$work/shot.png" 2>/dev/null; then break; fi
  sleep 0.1
done
sleep 1
at() { xdotool mousemove --window "$wid" "$1" "$2"; }
# Presses at one place and lets go at another, moving in steps as a hand does.
drag() {
  at "$1" "$2"
  xdotool mousedown 1
  for step in 1 2 3 4 5 6; do
    at $(($1 + ($3 - $1) * step / 6)) $(($2 + ($4 - $2) * step / 6))
    sleep 0.1
  done
  xdotool mouseup 1
  sleep 0.5
}
at 333 160 && xdotool click 1 # the group "Evening"
at 400 320 && xdotool click 1 # three channels of the channel list, picked with Ctrl
xdotool keydown ctrl
at 400 410 && xdotool click 1
at 400 428 && xdotool click 1
xdotool keyup ctrl
sleep 0.8 # so that the next press is no double-click
drag 400 320 625 111
at 640 183 && xdotool click 1 # the last favourite alone
sleep 0.8
drag 640 183 635 95
at 700 300
sleep 0.5
timeout 10 import -window "$wid" "$out/sattune-favourites.png"
echo "wrote $out/sattune-favourites.png"
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true

# --- the transfer dialog in the middle of a download to the simulated
# receiver, which answers slowly enough for the picture to catch it.
"$bin/rxsim" link --delay 0.04 >"$work/rxsim.out" &
rx_pid=$!
for _ in $(seq 50); do
  if [ -s "$work/rxsim.out" ]; then break; fi
  sleep 0.1
done
COM1="$(head -1 "$work/rxsim.out")" "$bin/sattune" "$file" &
app_pid=$!
main="$(window_named "Sattune : $file")"
sleep 1
xdotool mousemove --window "$main" 111 33 click 1 # the tool bar's Download
dialog="$(window_named "Download")"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --window "$dialog" $((WIDTH / 2 - 40)) $((HEIGHT - 45)) click 1 # its Download button
sleep 1.2
import -window "$dialog" "$out/sattune-transfer.png"
echo "wrote $out/sattune-transfer.png"
kill "$rx_pid" 2>/dev/null || true
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true

# --- the Edit menu after a change: the third channel of the channel list
# deleted (its question answered with Return), then the menu opened with a
# click on its title.
"$bin/sattune" "$file" &
app_pid=$!
main="$(window_named "Sattune : $file")"
sleep 1
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool mousemove --window "$main" 400 322 click 1
sleep 0.3
xdotool key Delete
question="$(window_named "Sattune")"
xdotool windowfocus --sync "$question" 2>/dev/null || true
xdotool key Return
sleep 0.5
xdotool mousemove --window "$main" 56 8 click 1
sleep 0.8
eval "$(xdotool getwindowgeometry --shell "$main")"
import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out/sattune-edit-menu.png"
echo "wrote $out/sattune-edit-menu.png"
xdotool key Escape
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true

# --- the manual's window, opened with F1 in the settings editor, on its
# first page.
"$bin/sattune" "$file" &
app_pid=$!
main="$(window_named "Sattune : $file")"
sleep 1
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key F1
manual="$(window_named ".* - Manual")"
sleep 1
import -window "$manual" "$out/manual.png"
echo "wrote $out/manual.png"
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true

# --- View > Details: the channel list as a table, sorted by a click on the
# Channel Name heading; then Ctrl+F and a few letters typed in the filter
# box above it.
XDG_CONFIG_HOME="$work/details-config" "$bin/sattune" "$file" &
app_pid=$!
main="$(window_named "Sattune : $file")"
sleep 1
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key --window "$main" alt+v
sleep 0.3
xdotool key d
sleep 0.5
xdotool mousemove --window "$main" "${SATTUNE_NAME_HEADING_X:-420}" "${SATTUNE_HEADING_Y:-266}" click 1
sleep 0.5
import -window "$main" "$out/sattune-details.png"
echo "wrote $out/sattune-details.png"
xdotool key ctrl+f
sleep 0.3
xdotool type --delay 80 "news"
sleep 0.5
import -window "$main" "$out/sattune-filter.png"
echo "wrote $out/sattune-filter.png"
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true

# --- the launcher, started from the program folder as `make run` does.
(cd "$bin" && exec ./runbay) &
app_pid=$!
launcher="$(window_named "Vomra PC-Program - 1")"
sleep 1
import -window "$launcher" "$out/runbay.png"
echo "wrote $out/runbay.png"
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true

# --- the loader window in the middle of a database download to the
# simulated boot loader, which stops answering after 300 of the 512 blocks
# so that the picture catches the transfer under way (taken well within the
# 5 s after which the window gives up on a quiet receiver).
"$bin/dabra-cli" new "$work/loader.bin" >/dev/null
"$bin/rxsim" bootloader --once --silent-after 300 >"$work/boot.log" 2>&1 &
sim_pid=$!
for _ in $(seq 100); do [ -s "$work/boot.log" ] && break; sleep 0.05; done
XDG_CONFIG_HOME="$work/loader-config" COM1="$(head -1 "$work/boot.log")" "$bin/dabra" --loader "$work/loader.bin" &
app_pid=$!
loader="$(window_named "SoftWare Downloader V0.95")"
for _ in $(seq 100); do grep -q "^block 299 " "$work/boot.log" && break; sleep 0.1; done
sleep 0.5
import -window "$loader" "$out/loader.png"
echo "wrote $out/loader.png"
kill "$app_pid" "$sim_pid" 2>/dev/null || true
wait "$app_pid" "$sim_pid" 2>/dev/null || true

# --- the database editor over a real SatCoDx list, with its current
# satellite (shown at the top of its list) clicked, and the colour dialog
# with the picker's grid open.
sdx="$root/../shared/data/sdx/astra-19.2e-silva-schneider-satcodx103.sdx"
if [ ! -f "$sdx" ]; then
  echo "skipping the database editor's pictures: $sdx is not there (the shared sample folder beside the checkout)"
  exit 0
fi
db="$work/astra.bin"
"$bin/dabra-cli" new "$db" >/dev/null
"$bin/dabra-cli" import-sdx "$db" "$sdx" >/dev/null 2>&1
export XDG_CONFIG_HOME="$work/config"  # never the user's own settings
"$bin/dabra" "$db" &
app_pid=$!
main="$(window_named "astra.bin - Tornel")"
sleep 1
# The first row of the satellite list, below the menu, the toolbar and the heading.
xdotool mousemove --window "$main" 60 "${DABRA_FIRST_ROW_Y:-83}" click 1
sleep 0.5
import -window "$main" "$out/dabra.png"
echo "wrote $out/dabra.png"

xdotool key --window "$main" alt+t
sleep 0.3
xdotool key c
dialog="$(window_named "Configuration")"
sleep 0.5
xdotool mousemove --window "$dialog" 100 62 click 1
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$dialog")"
import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out/dabra-colours.png"
echo "wrote $out/dabra-colours.png"

# --- the TV channel list's context menu, opened on its second row after a
# click on the first TV favourite group (so the favourite pair is named and
# enabled), and the channel dialog of a double click on that row.
# Esc closes the picker's grid, then the dialog.
for _ in 1 2 3; do
  xdotool search --onlyvisible --name "^Configuration\$" >/dev/null 2>&1 || break
  xdotool key Escape
  sleep 0.4
done
# The window starts wide enough for the factory database's rows, so where
# the TV list stands depends on the font; 499 is its place with the suite's
# default font.
tv_x=$((${DABRA_TV_LIST_X:-499} + 60))
row2_y=$((${DABRA_FIRST_ROW_Y:-83} + ${DABRA_ROW_HEIGHT:-18}))
xdotool mousemove --window "$main" "$tv_x" "${DABRA_FAVOURITE_ROW_Y:-460}" click 1
sleep 0.3
xdotool mousemove --window "$main" "$tv_x" "$row2_y" click 1
sleep 0.3
xdotool mousemove --window "$main" "$tv_x" "$row2_y" click 3
sleep 0.8
eval "$(xdotool getwindowgeometry --shell "$main")"
import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out/dabra-channel-menu.png"
echo "wrote $out/dabra-channel-menu.png"
xdotool key Escape
sleep 0.5
xdotool mousemove --window "$main" "$tv_x" "$row2_y" click --repeat 2 --delay 80 1
channel_dialog="$(window_named "Edit TV Channel")"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$channel_dialog")"
import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out/dabra-channel-dialog.png"
echo "wrote $out/dabra-channel-dialog.png"

# --- Tool > Find Duplicates over the list (its channels cut to 19
# characters share their names), with the second channel of the first group
# chosen, which selects it in the TV list behind. The channel dialog goes
# first; a click on the status bar gives the main window the keyboard again.
xdotool key Escape
sleep 0.5
xdotool search --onlyvisible --name "^Edit TV Channel\$" >/dev/null 2>&1 && xdotool key Escape && sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --window "$main" 200 $((HEIGHT - 8)) click 1
sleep 0.3
xdotool key --window "$main" alt+t
sleep 0.3
xdotool key f
duplicates="$(window_named "Find Duplicates")"
sleep 0.5
xdotool key Down Down
sleep 0.5
import -window "$duplicates" "$out/dabra-duplicates.png"
echo "wrote $out/dabra-duplicates.png"
xdotool key Escape
sleep 0.5

# --- the Edit menu after a change (Reset Database), so that Undo names it.
# The channel dialog goes first; a click on the status bar gives the main
# window the keyboard again.
xdotool key Escape
sleep 0.5
xdotool search --onlyvisible --name "^Edit TV Channel\$" >/dev/null 2>&1 && xdotool key Escape && sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --window "$main" 200 $((HEIGHT - 8)) click 1
sleep 0.3
xdotool key --window "$main" alt+t
sleep 0.3
xdotool key r
sleep 0.8
xdotool key --window "$main" alt+e
sleep 0.8
eval "$(xdotool getwindowgeometry --shell "$main")"
import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out/dabra-edit-menu.png"
echo "wrote $out/dabra-edit-menu.png"
xdotool key Escape

# --- View > Details on the channel lists, sorted by a click on the TV
# list's name heading, then Ctrl+F with a name typed in the TV list's
# filter box. The menu goes first, and Reset Database is undone so that
# the lists have their channels again.
xdotool key Escape
sleep 0.3
xdotool key --window "$main" ctrl+z
sleep 0.8
xdotool key --window "$main" alt+v
sleep 0.3
xdotool key d
sleep 0.8
name_x=$((${DABRA_TV_LIST_X:-499} + ${DABRA_NUMBER_COLUMN_WIDTH:-45} + 40))
xdotool mousemove --window "$main" "$name_x" $((${DABRA_FIRST_ROW_Y:-83} - 12)) click 1
sleep 0.5
import -window "$main" "$out/dabra-details.png"
echo "wrote $out/dabra-details.png"
xdotool mousemove --window "$main" "$tv_x" "$row2_y" click 1
sleep 0.3
xdotool key ctrl+f
sleep 0.3
xdotool type --delay 80 "sport"
sleep 0.8
import -window "$main" "$out/dabra-filter.png"
echo "wrote $out/dabra-filter.png"

# --- File > Print Preview: the lists' first page as they are printed. The
# filter box goes first, so that the main window takes the menu's key.
xdotool key Escape
sleep 0.3
xdotool key --window "$main" alt+f
sleep 0.3
xdotool key v
preview="$(window_named "Print Preview - astra.bin - Tornel")"
xdotool windowsize "$preview" 760 900
sleep 1.5
import -window "$preview" "$out/dabra-print-preview.png"
echo "wrote $out/dabra-print-preview.png"
xdotool key Escape
