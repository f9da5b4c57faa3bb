#!/usr/bin/env bash
# Runs every fuzz harness of a fuzz build for a number of seconds each, one
# after the other with one worker, from a corpus seeded at run time.
#
#   scripts/fuzz.sh <fuzz build folder> <seconds per harness> [harness...]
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
  harnesses=(fuzz_settings_file fuzz_database_file fuzz_sdx_import fuzz_link_receive fuzz_record_mapping fuzz_loader)
fi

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

failed=0
for h in "${harnesses[@]}"; do
  mkdir -p "$corpus/$h" "$findings/$h"
  log="$build/fuzz-$h.log"
  echo "== $h for ${seconds}s"
  # Database images are 262144 bytes; the other inputs stay small.
  maxlen=4096
  case $h in
    fuzz_database_file) maxlen=270000 ;;
    fuzz_sdx_import) maxlen=65536 ;;
  esac
  if "$build/bin/$h" -max_total_time="$seconds" -max_len="$maxlen" -timeout=25 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$findings/$h/" "$corpus/$h" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|^stat::peak_rss_mb' "$log" || true
  else
    failed=1
    echo "fuzz: $h found a fault; the input is in $findings/$h/. End of its log:"
    tail -n 40 "$log"
  fi
done
exit $failed
