#!/usr/bin/env bash
# Builds the release package of the 32-bit programs and checks what it holds: the three programs,
# the read-me and the sample set-up script, each program stripped, importing system DLLs only,
# carrying the manifest and the project's version. Any fault ends the script with a message and
# a non-zero exit code.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/x86
[ -f "$build/CMakeCache.txt" ] || cmake --preset windows-x86 >/dev/null
cmake --build --preset windows-x86 --target package

objdump=i686-w64-mingw32-objdump
strings=i686-w64-mingw32-strings
# The DLLs every Windows from 7 on has; the compiler's run-time DLLs must not be needed.
system_dlls=" kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll
comctl32.dll msvcrt.dll "
programs="brindel.exe brindel_remote.exe brindel_check.exe"

failures=0
fail() {
  echo "check-package: FAIL: $*" >&2
  failures=$((failures + 1))
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "check-package: no project version in $build/CMakeCache.txt" >&2; exit 1; }
name="brindel-$version-win32"
zip="$build/$name.zip"
[ -f "$zip" ] || { echo "check-package: $zip was not made" >&2; exit 1; }

listed=$(cmake -E tar tf "$zip" | grep -v '/$' | sort)
expected=$(printf '%s\n' "$name/README.txt" "$name/start-reception.bat" \
  $(for p in $programs; do echo "$name/$p"; done) | sort)
[ "$listed" = "$expected" ] || fail "the package holds
$listed
instead of
$expected"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
zip_path=$(realpath "$zip")
(cd "$work" && cmake -E tar xf "$zip_path")
dir="$work/$name"

# The fixed part of the version resource holds major.minor and patch.tweak as two 32-bit words.
IFS=. read -r major minor patch tweak <<<"$version"
want_ms=$(( (${major:-0} << 16) | ${minor:-0} ))
want_ls=$(( (${patch:-0} << 16) | ${tweak:-0} ))

for program in $programs; do
  exe="$dir/$program"
  [ -f "$exe" ] || continue
  headers=$($objdump -p "$exe")
  for dll in $(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z'); do
    case "${system_dlls//$'\n'/ }" in
      *" $dll "*) ;;
      *) fail "$program imports $dll, not a system DLL" ;;
    esac
  done
  grep -q 'DLL Name:' <<<"$headers" || fail "$program shows no imports at all"
  if $objdump -h "$exe" | grep -q '\.debug'; then fail "$program keeps debug sections"; fi
  $objdump -t "$exe" 2>&1 | grep -q 'no symbols' || fail "$program keeps its symbol table"

  text=$($strings -a "$exe")
  for needle in 'level="asInvoker"' '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}' \
    '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' '>unaware</dpiAwareness>'; do
    grep -qF -- "$needle" <<<"$text" || fail "$program's manifest lacks $needle"
  done

  wide=$($strings -a -e l -n 2 "$exe")
  grep -qx -- "$version" <<<"$wide" || fail "$program's version texts do not say $version"
  grep -qx -- "$program" <<<"$wide" || fail "$program's version resource names another file"
  offset=$(LC_ALL=C grep -obUaP '\xBD\x04\xEF\xFE' "$exe" | head -1 | cut -d: -f1)
  if [ -z "$offset" ]; then
    fail "$program has no version resource"
  else
    read -r ms ls < <(od -An -tu4 -j $((offset + 8)) -N8 "$exe")
    [ "$ms" -eq "$want_ms" ] && [ "$ls" -eq "$want_ls" ] ||
      fail "$program's file version is $((ms >> 16)).$((ms & 65535)).$((ls >> 16)).$((ls & 65535)), not $version"
  fi
done

readme="$dir/README.txt"
if [ -f "$readme" ]; then
  [ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    fail "README.txt does not start with the UTF-8 byte-order mark Notepad needs"
  lines=$(wc -l <"$readme")
  [ "$(grep -c $'\r$' "$readme")" -eq "$lines" ] || fail "README.txt has lines not ended by CR LF"
  grep -q "Brindel $version" "$readme" || fail "README.txt does not name version $version"
  chinese=$(grep -n '使用说明' "$readme" | head -1 | cut -d: -f1)
  english=$(grep -n 'read me' "$readme" | head -1 | cut -d: -f1)
  [ -n "$chinese" ] && [ -n "$english" ] && [ "$chinese" -lt "$english" ] ||
    fail "README.txt does not hold the Chinese part first, then the English one"
  for topic in brindel_check brindel_remote --no-copy 房间号 start-reception.bat shell:startup; do
    grep -qF -- "$topic" "$readme" || fail "README.txt does not mention $topic"
  done
fi

# cmd.exe reads the sample in the console's code page: UTF-8 once its second line has switched
# to 65001, while a byte-order mark would join its first command.
sample="$dir/start-reception.bat"
if [ -f "$sample" ]; then
  [ "$(head -c 3 "$sample" | od -An -tx1 | tr -d ' ')" != efbbbf ] ||
    fail "start-reception.bat starts with a byte-order mark, which cmd.exe takes for its first command"
  iconv -f UTF-8 -t UTF-8 "$sample" >/dev/null 2>&1 || fail "start-reception.bat is not UTF-8"
  lines=$(wc -l <"$sample")
  [ "$(grep -c $'\r$' "$sample")" -eq "$lines" ] || fail "start-reception.bat has lines not ended by CR LF"
  [ "$(head -2 "$sample" | tr -d '\r')" = $'@echo off\nchcp 65001 >nul' ] ||
    fail "start-reception.bat does not begin with @echo off and chcp 65001"
  grep -q "Brindel $version" "$sample" || fail "start-reception.bat does not name version $version"
  for step in 'brindel_remote launch' 'brindel_remote set room' 'brindel_remote set greeting' \
    'brindel_remote set line' 'brindel_remote switch greeting on' 'brindel_remote start' \
    shell:startup 'schtasks /create'; do
    grep -qF -- "$step" "$sample" || fail "start-reception.bat lacks $step"
  done
fi

if [ "$failures" -gt 0 ]; then
  echo "check-package: $failures fault(s) in $zip" >&2
  exit 1
fi
echo "check-package: $zip holds the three programs, the read-me and the sample script, as they should be"
