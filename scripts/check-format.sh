#!/usr/bin/env bash
# Fails, naming the files, when a C++ file of the project is not formatted as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/brindel-format.$$; then
  grep -o '^[^:]*:' /tmp/brindel-format.$$ | sort -u | sed 's/:$//; s/^/check-format: not formatted: /' >&2
  echo "check-format: run clang-format -i on the files above" >&2
  rm -f /tmp/brindel-format.$$
  exit 1
fi
rm -f /tmp/brindel-format.$$
