#!/usr/bin/env bash
# Fuzzes the routines that walk GBK bytes (findText, countOccurrences, escapePattern,
# readInteger, clockText, the marker line filter), built natively with clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer from tests/engine/fuzz into build/fuzz.
# Usage: scripts/fuzz.sh [seconds]   (default 60; a longer run: scripts/fuzz.sh 3600)
# Exits non-zero on any finding; the input that caused it is kept in build/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build/fuzz
log=$out/fuzz.log
mkdir -p "$out"

command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (scripts/setup.sh)" >&2; exit 1; }
if ! { cmake -S tests/engine/fuzz -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  && cmake --build "$out"; } >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "fuzz: build failed (full log: $log)" >&2
  exit 1
fi

# Seeds in the target's input layout: needle, left marker and right marker each ended by a
# backslash and one more byte, then the text, then 22 bytes of integers (see the target).
corpus=$out/corpus
mkdir -p "$corpus"
trailer='\x00\x00\x00\x01\x00\x00\x00\x03\x00\x00\x00\x05\x00\x00\x00\x09\x00\x00\x00\x02\x01\x01'
left='\xCD\xA8\xD6\xAA\xA3\xBA\x20\x5B'   # 通知： [
right='\x5D\x20\xBD\xF8\xC8\xEB\x20\x5B'  # ] 进入 [
name='\xD5\xC5\xC8\xFD'                   # 张三
seed() { printf '%b\\;%b\\;%b\\;%b%b' "$2" "$left" "$right" "$3" "$trailer" >"$corpus/seed-$1"; }
seed notices "$name" "\xCF\xD0\xC1\xC4\r\n$left$name$right\xC4\xB3]\r\n${left}Bob$right]\n"
seed full-width-digits '\xA3\xB0' ' \xA1\xA1\xA3\xAD\xA3\xB2\xA3\xB0\xA3\xB0x'
seed trail-bytes '[' '\x81\x5B[\x81\x5D{\x81\x7B}\xB0\xA1\xB0'
seed letter-case 'bob' 'Bob\r\nbOB\r\n\xB0'
seed marker-split "$name" "\xCD\xA8\xD6\xAA\n\xA3\xBA [$name$right"

fuzz_status=0
# The outer bound only matters if the fuzzer itself stops keeping time.
timeout $((seconds + 300)) "$out/fuzz_text_routines" -max_total_time="$seconds" -max_len=4096 \
  -timeout=10 -print_final_stats=1 -artifact_prefix="$out/" "$corpus" >"$log" 2>&1 || fuzz_status=$?
grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' "$log" || true
if [ "$fuzz_status" -ne 0 ]; then
  grep -vE '^#[0-9]+[[:space:]]' "$log" | tail -n 40 >&2
  echo "fuzz: FINDING (exit $fuzz_status); full log: $log" >&2
  exit 1
fi
runs=$(sed -n 's/^stat::number_of_executed_units: //p' "$log")
rate=$(sed -n "s/^stat::average_exec_per_sec: *//p" "$log")
echo "fuzz: no findings in $seconds s: $runs executions ($rate/s)"
