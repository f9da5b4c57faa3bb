#!/usr/bin/env bash
# What `make run` shows without a display: the suite's main job done with
# its command-line tools. A new database gets a real SatCoDx list, and a
# settings file goes to the simulated receiver and comes back.
# BIN: the built programs; OUT: a folder for the files made here.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${BIN:-$root/build/bin}"
out="${OUT:-$root/build/run}"
mkdir -p "$out"
sim_pid=""
trap 'if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; fi' EXIT

step() { printf '\n== %s\n' "$*"; }

# Starts `rxsim link ARGS`; `tty` becomes the pseudo-terminal it offers.
start_link() {
  "$bin/rxsim" link --once "$@" >"$out/rxsim.log" 2>&1 &
  sim_pid=$!
  for _ in $(seq 100); do
    if [ -s "$out/rxsim.log" ]; then
      tty="$(head -1 "$out/rxsim.log")"
      return 0
    fi
    sleep 0.05
  done
  echo "rxsim did not start" >&2
  return 1
}

sdx="$(ls "$root"/../shared/data/sdx/*.sdx 2>/dev/null | head -1 || true)"
step "a new database: $out/demo.bin"
"$bin/dabra-cli" new --force "$out/demo.bin"
if [ -n "$sdx" ]; then
  step "importing the SatCoDx list $(basename "$sdx")"
  "$bin/dabra-cli" import-sdx "$out/demo.bin" "$sdx"
else
  step "no SatCoDx list in ../shared/data/sdx: the import is left out"
fi
step "dabra-cli info"
"$bin/dabra-cli" info "$out/demo.bin"

step "the lists printed to a PDF (no display needed)"
"$bin/dabra-cli" print "$out/demo.bin" --pdf "$out/demo.pdf"

step "a settings file sent to the simulated receiver (rxsim link)"
"$bin/sattune-cli" new --force "$out/settings.tcd"
start_link --save "$out/received.tcd"
COM1="$tty" "$bin/sattune-cli" download "$out/settings.tcd" --port 1
wait "$sim_pid"
step "and read back from it"
start_link --load "$out/received.tcd"
rm -f "$out/readback.tcd"
COM1="$tty" "$bin/sattune-cli" upload "$out/readback.tcd" --port 1
wait "$sim_pid"
sim_pid=""
"$bin/sattune-cli" show "$out/readback.tcd"
if cmp -s "$out/settings.tcd" "$out/readback.tcd"; then
  echo "The file read back is the file sent, byte for byte."
else
  echo "The file read back differs from the file sent." >&2
  exit 1
fi
