#!/usr/bin/env bash
# Runs a Windows program under Wine with the environment the project's programs need:
# the system code page (936 unless BRINDEL_CODE_PAGE names 1252 or 950), no debug chatter, a
# prefix of the build tree's own for each code page (made once, reused; a Wine server serves one
# code page), unmanaged windows (focus and clipboard then work without a window manager) and no
# crash dialog (it would wait for a click and hang the run).
# Usage: [BRINDEL_CODE_PAGE=936|1252|950] wine-run.sh x86|x64 PREFIX program.exe [args...]
set -euo pipefail
arch=$1 prefix=$2
shift 2
case $arch in
  x86) loader=/usr/lib/wine/wine; export WINEARCH=win32 ;;
  x64) loader=/usr/lib/wine/wine64; export WINEARCH=win64 ;;
  *) echo "wine-run: unknown architecture $arch" >&2; exit 2 ;;
esac
code_page=${BRINDEL_CODE_PAGE:-936}
case $code_page in
  936) locale=zh_CN.UTF-8 ;;
  1252) locale=en_US.UTF-8 ;;
  950) locale=zh_TW.UTF-8 ;;
  *) echo "wine-run: no locale for code page $code_page" >&2; exit 2 ;;
esac
[ "$code_page" = 936 ] || prefix=$prefix-cp$code_page
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
# Given to Wine alone: the machine may have no such glibc locale, and bash would warn on each
# run if it took them itself. Wine needs only the names.
wine=(env LANG=$locale LC_ALL=$locale "$loader")

mkdir -p "$(dirname "$prefix")"
# The lock is closed for Wine's own processes (9>&-): the Wine server that wineboot starts lives
# on after it, and holding the lock would make every other program wait for that server to end.
(
  flock 9
  if [ ! -f "$prefix/.brindel-ready-v2" ]; then
    timeout 180 "${wine[@]}" wineboot -i >/dev/null 2>&1 9>&- || true
    timeout 60 "${wine[@]}" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 9>&-
    timeout 60 "${wine[@]}" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 9>&-
    # Windows links its interface fonts to its Chinese fonts, so Chinese text in the default GUI
    # font shows on an English Windows too; Wine links them to fonts this machine lacks.
    for font in Tahoma 'MS Shell Dlg' 'MS Shell Dlg 2' 'Microsoft Sans Serif' 'MS Sans Serif'; do
      timeout 60 "${wine[@]}" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
        /v "$font" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1 9>&-
    done
    touch "$prefix/.brindel-ready-v2"
  fi
) 9>"$prefix.lock"

exec timeout --kill-after=10 "${BRINDEL_WINE_TIMEOUT:-600}" "${wine[@]}" "$@"
