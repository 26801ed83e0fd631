#!/bin/sh
# A packager's or player's clang build (`CXX=clang++ cmake -S . -B b`, nothing else said) is an
# ordinary build: no sanitizer or fuzzer instrumentation, whose runtime only the fuzz programs
# link, reaches its compile flags. Configured only (building it is what the CI builds do).
# plain_clang_test.sh SOURCE WORK
set -eu
source=$1 work=$2
command -v clang++ > /dev/null || { echo "no clang++ here"; exit 77; }
rm -rf "$work"
CXX=clang++ cmake -S "$source" -B "$work" -DLOADSPOT_TESTS=OFF -DLOADSPOT_BENCH=OFF > "$work.log" 2>&1 ||
  { cat "$work.log"; exit 1; }
grep -q "^LOADSPOT_FUZZ:BOOL=OFF" "$work/CMakeCache.txt" || { echo "fuzzing is on by default"; exit 1; }
if grep -rl -e "-fsanitize" --include=flags.make "$work" > /dev/null; then
  echo "instrumentation in a plain build's flags:"
  grep -rh -e "-fsanitize" --include=flags.make "$work" | sort -u | head -n 5
  exit 1
fi
rm -rf "$work" "$work.log"
echo "a plain clang build has no instrumentation"
