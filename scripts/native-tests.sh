#!/usr/bin/env bash
# The portable engine's tests (the cycle with its fakes, the text routines) built natively with
# clang under AddressSanitizer and UndefinedBehaviorSanitizer, and run. Part of the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/native
CXX=clang++ cmake -S tests/native -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build"
"$build/native_engine_tests" --gtest_brief=1
