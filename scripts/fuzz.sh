#!/usr/bin/env bash
# Runs every fuzz harness of a fuzz build for a number of seconds each with
# one worker, from a corpus seeded at run time, and then the windows'
# random-action drivers (fuzz/ui) for as long each: one after the other, or
# FUZZ_JOBS of them side by side.
#
#   [FUZZ_JOBS=n] scripts/fuzz.sh <fuzz build folder> <seconds per harness> [harness...]
#
# A driver starts from a new seed each time (printed in its summary); the
# actions it ran are in <build>/fuzz-findings/<driver>/actions.log, and a
# failing run leaves failing-actions.txt (and its shortest form, .min)
# there: `<build>/bin/<driver> --replay <file>` runs them again. A fixed
# finding's shortest action list goes to fuzz/ui/replays/<driver>/, replayed
# before every run of its driver.
#
# The corpus lives in <build>/fuzz-corpus/<harness> and grows from run to
# run; the seeds are written by fuzz_seeds and copied from the shared sample
# folder (nothing of it is committed). An input that breaks a harness is
# kept in <build>/fuzz-findings/<harness>/ and makes the run fail.
set -euo pipefail

build=${1:?fuzz build folder}
seconds=${2:?seconds per harness}
shift 2
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  harnesses=(fuzz_settings_file fuzz_database_file fuzz_sdx_import fuzz_link_receive fuzz_record_mapping fuzz_loader
    fuzz_channel_transfer fuzz_order_reference)
  for d in dabra_driver sattune_driver runbay_driver; do
    if [ -x "$build/bin/$d" ]; then harnesses+=("$d"); fi
  done
fi

# Faults a driver is to count and go past instead of stopping, by the key
# it prints before the colon (UI_TOLERATE=key,key): for a finding whose fix
# is still to come. Empty: every broken invariant stops the run.
ui_tolerate=${UI_TOLERATE-}

root=$(cd "$(dirname "$0")/.." && pwd)
shared="$root/../shared/data"
corpus="$build/fuzz-corpus"
findings="$build/fuzz-findings"
mkdir -p "$corpus" "$findings"

"$build/bin/fuzz_seeds" "$corpus"
mkdir -p "$corpus/fuzz_sdx_import"
if [ -d "$shared/sdx" ]; then
  cp -f "$shared"/sdx/*.sdx "$corpus/fuzz_sdx_import/"
else
  echo "fuzz: $shared/sdx is absent; the SatCoDx harness starts from an empty corpus"
fi

# One harness: its summary (or the end of its log) goes to a file, printed
# once every harness has ended, and a marker file when it found a fault.
run_one() {
  local h=$1 log="$build/fuzz-$1.log" summary="$build/fuzz-$1.summary"
  rm -f "$build/fuzz-$h.failed"
  case $h in
    *_driver) run_driver "$h"; return ;;
  esac
  # Database images are 262144 bytes; the other inputs stay small.
  local maxlen=4096
  case $h in
    fuzz_database_file) maxlen=270000 ;;
    fuzz_sdx_import) maxlen=65536 ;;
  esac
  echo "== $h for ${seconds}s" >"$summary"
  if "$build/bin/$h" -max_total_time="$seconds" -max_len="$maxlen" -timeout=25 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$findings/$h/" "$corpus/$h" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|^stat::peak_rss_mb' "$log" >>"$summary" || true
  else
    touch "$build/fuzz-$h.failed"
    { echo "fuzz: $h found a fault; the input is in $findings/$h/. End of its log:"; tail -n 40 "$log"; } >>"$summary"
  fi
}

# A window driver: Qt keeps some memory to the end on purpose, so leak
# reports are off; every other ASan/UBSan report ends the run. The action
# lists of earlier findings (fuzz/ui/replays/<driver>/) are replayed first.
run_driver() {
  local d=$1 log="$build/fuzz-$1.log" summary="$build/fuzz-$1.summary" out="$findings/$1"
  echo "== $d for ${seconds}s" >"$summary"
  local replay
  for replay in "$root"/fuzz/ui/replays/"$d"/*.txt; do
    [ -e "$replay" ] || continue
    if ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
         QT_QPA_PLATFORM=offscreen "$build/bin/$d" --replay "$replay" --no-reduce --out "$out/failing-replay.txt" \
         --work "$build/fuzz-work-$d" >"$log" 2>&1; then
      echo "replayed $(basename "$replay"): every check held" >>"$summary"
    else
      touch "$build/fuzz-$d.failed"
      { echo "fuzz: $d broke again on $replay. End of its log:"; tail -n 40 "$log"; } >>"$summary"
      return
    fi
  done
  if ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
       QT_QPA_PLATFORM=offscreen "$build/bin/$d" --seconds "$seconds" --log "$out/actions.log" \
       --out "$out/failing-actions.txt" --work "$build/fuzz-work-$d" --tolerate "$ui_tolerate" >"$log" 2>&1; then
    grep -E 'seed|every check held|tolerated' "$log" >>"$summary" || true
  else
    touch "$build/fuzz-$d.failed"
    { echo "fuzz: $d found a fault; its actions are in $out/ (replay: $build/bin/$d --replay <file>)." \
        "End of its log:"; tail -n 40 "$log"; } >>"$summary"
  fi
}

# FUZZ_JOBS harnesses run side by side (default one at a time), each with
# one worker.
parallel=${FUZZ_JOBS:-1}
for h in "${harnesses[@]}"; do
  mkdir -p "$corpus/$h" "$findings/$h"
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  echo "== $h started"
  run_one "$h" &
done
wait

failed=0
for h in "${harnesses[@]}"; do
  cat "$build/fuzz-$h.summary"
  if [ -e "$build/fuzz-$h.failed" ]; then failed=1; fi
done
exit $failed
