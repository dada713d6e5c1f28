#!/usr/bin/env bash
# The planted-fault check: each fault of the table below is a one-line change of the kind that
# a slip or a refactoring makes. They are planted one at a time into a scratch copy of the
# tree, which is built incrementally, and the tests named for the fault are run: a fault that
# leaves them green is one the tests do not catch. Run by hand; it takes a while (the first
# build of the scratch copy several minutes, then one to a few minutes a fault).
#
# Usage: scripts/mutants.sh [NUMBER...]   (no numbers: every fault)
# Environment: MUTANTS_DIR, the scratch copy (default /tmp/brindel-mutants-$USER; kept between
# runs so that later runs build incrementally); MUTANTS_BASELINE=0 skips the run of the named
# tests on the unchanged tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=${MUTANTS_DIR:-/tmp/brindel-mutants-${USER:-$(id -un)}}
"$root/scripts/setup.sh"
arch=$("$root/scripts/wine-arch.sh")
[ "$arch" = x86 ] || echo "mutants: this kernel runs no 32-bit code; using the $arch build"
# One display for every test run of the check; at the end it goes with the copy's Wine server.
prefix=$scratch/build/$arch/wineprefix
source "$root/scripts/desktop.sh"
start_display 1280x1024x24

# file @@ original text @@ faulty text @@ tests that must fail (a ctest regular expression).
# Lines starting with # are notes; a fault known to go unnoticed says why in the note above it.
faults=$(grep -v '^#' <<'EOF'
engine/clock_text.cpp @@ return {local.tm_hour, local.tm_min, local.tm_sec}; @@ return {local.tm_min, local.tm_hour, local.tm_sec}; @@ ^engine_local_clock_test$
engine/clock_text.cpp @@ return joined(at, ":", ":", {}); @@ return joined(at, ":", ".", {}); @@ ^engine_(clock_text|local_clock|reception_cycle)_test$
engine/marker_lines.cpp @@ (c >= 0xFF5B && c <= 0xFF65) @@ (c >= 0xFF5A && c <= 0xFF65) @@ ^engine_marker_filter_test$
engine/marker_lines.cpp @@ (c >= 0xFF01 && c <= 0xFF20) @@ (c >= 0xFF01 && c <= 0xFF21) @@ ^(engine_marker_filter|textwork_extract)_test$
engine/marker_lines.cpp @@ (c >= 0xFF3B && c <= 0xFF40) @@ (c >= 0xFF3B && c <= 0xFF41) @@ ^engine_marker_filter_test$
engine/reception_cycle.cpp @@ return value < 0x20 || value == 0x7F; @@ return value < 0x1F || value == 0x7F; @@ ^engine_cycle_text_edges_test$
engine/reception_cycle.cpp @@ return value < 0x20 || value == 0x7F; @@ return value <= 0x20 || value == 0x7F; @@ ^engine_cycle_text_edges_test$
engine/reception_cycle.cpp @@ return value < 0x20 || value == 0x7F; @@ return value < 0x20 || value >= 0x7F; @@ ^engine_cycle_text_edges_test$
engine/text.h @@ return (byte >= 'A' && byte <= 'Z') @@ return (byte >= 'A' && byte < 'Z') @@ ^engine_(text|letter_case)_test$
engine/text.cpp @@ if (b == 0xA3 && trail >= 0xA1 && trail <= 0xFE) { @@ if (b == 0xA3 && trail > 0xA1 && trail <= 0xFE) { @@ ^engine_text_test$
engine/text.cpp @@ while (i < length && (folded[i] == ' ' || (folded[i] >= '\t' && folded[i] <= '\r'))) ++i; @@ while (i < length && (folded[i] == ' ' || (folded[i] > '\t' && folded[i] <= '\r'))) ++i; @@ ^engine_text_test$
contract/control_table.h @@ ControlKind::CheckBox,   {401, 352}, @@ ControlKind::CheckBox,   {400, 352}, @@ ^ui_(design|main_window)_test$
contract/control_table.h @@ u8"周  期：" @@ u8"周 期：" @@ ^ui_(design|main_window)_test$
contract/control_table.h @@ {u8"接待", 60}, @@ {u8"接待", 80}, @@ ^ui_(design|main_window)_test$
contract/control_table.h @@ inline constexpr ControlSize kWindowSize{655, 485}; @@ inline constexpr ControlSize kWindowSize{655, 484}; @@ ^ui_(design|main_window)_test$
contract/control_table.h @@ ControlRole::StopTrigger, InitialState::Disabled}, @@ ControlRole::StopTrigger}, @@ ^ui_design_test$
contract/control_table.h @@ {ControlId::标签1,            ControlKind::Label,      {-168, 80}, @@ {ControlId::标签1,            ControlKind::Label,      {-160, 80}, @@ ^ui_design_test$
contract/control_table.h @@ u8"没什么事滚犊子", @@ u8"没什么事滚犊", @@ ^ui_design_test$
contract/control_table.h @@ inline constexpr std::u8string_view kWindowCaption = u8"Brindel "; @@ inline constexpr std::u8string_view kWindowCaption = u8"Brindel"; @@ ^ui_design_test$
ui/main_window.cpp @@ return {"EDIT", child | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE}; @@ return {"EDIT", child | WS_TABSTOP | ES_LEFT, WS_EX_CLIENTEDGE}; @@ ^ui_design_test$
ui/main_window.cpp @@ return {"BUTTON", child | WS_TABSTOP | BS_DEFPUSHBUTTON | BS_CENTER | BS_VCENTER, 0}; @@ return {"BUTTON", child | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER, 0}; @@ ^ui_design_test$
ui/main_window.cpp @@ return {kLabelClass, child | SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX | SS_NOTIFY, 0}; @@ return {kLabelClass, child | SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0}; @@ ^ui_design_test$
ui/control_view.cpp @@ if (period > 0) SetTimer(window_, kReceptionTimerId, static_cast<UINT>(period), nullptr); @@ if (period > 0) SetTimer(window_, kReceptionTimerId, static_cast<UINT>(period / 2), nullptr); @@ ^ui_cycle_interval_test$
ui/startup.cpp @@ ShellExecuteW(nullptr, L"open", @@ ShellExecuteW(nullptr, L"edit", @@ ^ui_advert_address_test$
ui/startup.h @@ u8"https://example.com/brindel"; @@ u8"https://example.com/brindel/"; @@ ^ui_advert_address_test$
automation/keyboard_input.cpp @@ record.ki.time = GetTickCount(); @@ record.ki.time = 0; @@ ^automation_injected_key_test$
automation/keyboard_input.cpp @@ AttachThreadInput(ownThread, windowThread, FALSE); @@ ; @@ ^automation_injected_key_test$
automation/message_pump.cpp @@ constexpr double kHundredNsPerMs = 10000.0; @@ constexpr double kHundredNsPerMs = 1000.0; @@ ^automation_message_pump_test$
automation/window_lookup.cpp @@ return findText(title, titlePart) > 0; @@ return findText(title, titlePart, std::nullopt, true) > 0; @@ ^automation_window_lookup_test$
automation/mouse_input.cpp @@ if (code == 2) post(target, WM_CONTEXTMENU, kContextMenuWParam, shiftedPoint); @@ if (code == 2) post(target, WM_CONTEXTMENU, kContextMenuWParam, point); @@ ^automation_mouse_input_test$
automation/clipboard.cpp @@ HANDLE data = GetClipboardData(CF_UNICODETEXT); @@ HANDLE data = GetClipboardData(CF_TEXT); @@ ^(automation_clipboard_test|e2e_greeting_test_cp1252)$
# Under 936 the system turns posted GBK byte pairs into the right characters; elsewhere it cannot.
automation/keyboard_input.cpp @@ if (IsWindowUnicode(window)) { @@ if (false) { @@ ^(automation_keyboard_input_test_cp1252|e2e_greeting_test_cp(1252|950))$
engine/gbk.cpp @@ if (pair) ++i; @@ ; @@ ^(engine_gbk_test|e2e_greeting_test)$
engine/gbk.cpp @@ return widen(kGbkCodePage, text.data(), static_cast<int>(text.size())); @@ return widen(CP_ACP, text.data(), static_cast<int>(text.size())); @@ ^(e2e_greeting_test_cp(1252|950)|ui_design_test_cp1252)$
tools/brindel_remote/main.cpp @@ return sendFeedback(mainWindow, brindel::controls::kStartLabel, "started"); @@ return sendFeedback(mainWindow, brindel::ControlId::标签9, "started"); @@ ^e2e_remote_test$
driver/brindel_driver.cpp @@ return startButton && !IsWindowEnabled(startButton); @@ return startButton && IsWindowEnabled(startButton); @@ ^e2e_remote_test$
tools/sim_client/sim_window.cpp @@ if (!inputFocused_ || code < 0x20) return; @@ if (!inputFocused_ || code <= 0x20) return; @@ ^e2e_(greeting|spaces)_test$
ui/control_view.cpp @@ if (HWND gaining = handle(enabled); focused && gaining != nullptr) SetFocus(gaining); @@ if (HWND gaining = handle(enabled); false && gaining != nullptr) SetFocus(gaining); @@ ^e2e_desk_test$
ui/main_window.cpp @@ if (isOwnInjectedKey(message)) return true; @@ if (false) return true; @@ ^ui_own_keys_test$
engine/copy_chat.cpp @@ if (sequence != since && client_.clipboardOwnedByProcessOf(channel_)) { @@ if (client_.clipboardOwnedByProcessOf(channel_)) { @@ ^engine_copy_chat_test$
engine/reception_cycle.cpp @@ if (historyAfter != history + logged_) return; @@ if (false) return; @@ ^engine_chat_reading_test$
automation/foreground.cpp @@ pumpDelay(kSettlePauseMs); @@ if (GetForegroundWindow() != window) pumpDelay(kSettlePauseMs); @@ ^automation_cross_process_test$
engine/chat_overlap.cpp @@ if (startsWithBytes(current, kept)) return lastLine - start; @@ if (startsWithBytes(current, firstLine)) return lastLine - start; @@ ^engine_chat_(overlap|reading)_test$
automation/foreground.cpp @@ if (GetTickCount64() >= deadline) return false; @@ if (false) return false; @@ ^automation_foreground_test$
automation/keyboard_input.cpp @@ if (window != nullptr && !bringToFront(GetAncestor(window, GA_ROOT))) return false; @@ if (window != nullptr) bringToFront(GetAncestor(window, GA_ROOT)); @@ ^automation_foreground_test$
automation/foreground.cpp @@ if (joined) AttachThreadInput(ownThread, foregroundThread, FALSE); @@ ; @@ ^automation_foreground_test$
# The log's refresh left pending: rows that come after its first second are never scrolled to. (Dropping only
# LVM_ENSUREVISIBLE shows nowhere under Wine, whose list view also scrolls to the row given the focus.)
ui/control_view.cpp @@ logRefreshPending_ = false; @@ ; @@ ^ui_view_port_test$
ui/main_window.cpp @@ moveFocus(isHeld(VK_SHIFT)); @@ moveFocus(false); @@ ^ui_tab_order_test$
ui/control_view.cpp @@ if (period > 0) SetTimer(window_, kReceptionTimerId, static_cast<UINT>(period), nullptr); @@ if (period > 0) SetTimer(window_, kReceptionTimerId, static_cast<UINT>(period + 300), nullptr); @@ ^ui_cycle_interval_test$
automation/window_lookup.cpp @@ if (!answersSoon(window)) return; @@ ; @@ ^automation_foreground_test$
engine/following_narrower.cpp @@ const std::size_t shared = lineFeed == std::wstring_view::npos ? 0 : lineFeed + 1; @@ const std::size_t shared = lineFeed == std::wstring_view::npos ? 0 : lineFeed; @@ ^engine_following_narrower_test$
engine/reception_cycle.cpp @@ if (!greetAll(read.names) || abandoned() || read.failed) return; @@ if (!greetAll(read.names) || abandoned()) return; @@ ^engine_(chat_reading|reception_cycle)_test$
textwork/pattern_matcher.cpp @@ failed_ = !matchCollection_; @@ failed_ = false; @@ ^textwork_(pattern_matcher|extract|notice_names)_test$
textwork/pattern_matcher.cpp @@ if (FAILED(result)) failed_ = true; @@ ; @@ ^textwork_pattern_matcher_test$
textwork/notice_names.cpp @@ if (!removeDuplicateTexts(read.names, objects_.xmlDocument)) read.failed = true; @@ removeDuplicateTexts(read.names, objects_.xmlDocument); @@ ^textwork_notice_names_test$
engine/copy_chat.cpp @@ unanswered = since; @@ unanswered.reset(); @@ ^(engine_(copy_chat|reception_cycle)_test|e2e_check_test)$
engine/copy_chat.cpp @@ const std::uint32_t since = unanswered ? *unanswered : client_.clipboardSequence(); @@ const std::uint32_t since = client_.clipboardSequence(); @@ ^(engine_(copy_chat|reception_cycle)_test|e2e_check_test)$
engine/copy_chat.cpp @@ return std::max(0, lateMs - 2 * client::kCopyWaitMs - menuMs); @@ return std::max(0, lateMs - client::kCopyWaitMs - menuMs); @@ ^engine_copy_chat_test$
# The check waiting for a late copy no longer than the tick does: a client that Brindel greets a
# tick late would be reported as copying nothing.
tools/brindel_check/client_check.cpp @@ const ChatCopy late = copier.awaitCopy(unanswered, kLateCopyWatchMs); @@ const ChatCopy late = copier.awaitCopy(unanswered, client::kCopyWaitMs); @@ ^e2e_check_test$
tools/sim_client/sim_window.cpp @@ copiesDue_.push_back(transcript_.elapsedMs() + scenario_.copyDelayMs); @@ copiesDue_.push_back(transcript_.elapsedMs()); @@ ^e2e_check_test$
# The clipboard stays the person's: only the client's copy is read, the person's is kept and given back.
engine/copy_chat.cpp @@ if (sequence != since && client_.clipboardOwnedByProcessOf(channel_)) { @@ if (sequence != since) { @@ ^(engine_persons_clipboard|e2e_persons_clipboard)_test$
engine/copy_chat.cpp @@ if (chat.empty() || client_.clipboardSequence() != sequence) return std::nullopt; @@ if (chat.empty()) return std::nullopt; @@ ^engine_persons_clipboard_test$
engine/copy_chat.cpp @@ client_.keepPersonsClipboard(channel_); @@ ; @@ ^engine_persons_clipboard_test$
engine/copy_chat.cpp @@ if (!client_.keepPersonsClipboard(channel_)) return CopyEnd::NotKept; @@ client_.keepPersonsClipboard(channel_); @@ ^engine_persons_clipboard_test$
engine/copy_chat.cpp @@ if (copy.end != CopyEnd::Abandoned) givePersonsClipboardBack(); @@ ; @@ ^(engine_persons_clipboard|e2e_persons_clipboard)_test$
automation/clipboard_keeper.cpp @@ if (!clipboardOwnedByProcessOf(client) || !EmptyClipboard()) return false; @@ if (!EmptyClipboard()) return false; @@ ^automation_clipboard_keeper_test$
automation/clipboard_keeper.cpp @@ return (owner == nullptr || owner != handle()) && !clipboardOwnedByProcessOf(client); @@ return owner == nullptr || owner != handle(); @@ ^automation_clipboard_keeper_test$
automation/clipboard_keeper.cpp @@ if (keptAt_ == GetClipboardSequenceNumber() || !isPersons(client)) return true; @@ if (!isPersons(client)) return true; @@ ^automation_clipboard_keeper_test$
automation/clipboard_keeper.cpp @@ renderAllPromised(); @@ ; @@ ^automation_clipboard_keeper_test$
automation/clipboard_keeper.cpp @@ if (!opened) kept_.reset(); @@ if (false) kept_.reset(); @@ ^automation_clipboard_keeper_test$
automation/clipboard_keeper.cpp @@ (format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST) || @@ false || @@ ^automation_clipboard_keeper_test$
tools/sim_client/sim_window.cpp @@ ScopedClipboard clipboard(channel_); @@ ScopedClipboard clipboard; @@ ^e2e_(greeting|persons_clipboard)_test$
engine/copy_chat.cpp @@ if (waited >= client::kMenuRetryPauseMs) break; @@ break; @@ ^engine_copy_chat_test$
engine/reception_cycle.cpp @@ if (continues && sameBytes(chat, finished.chat)) return; @@ ; @@ ^engine_reception_cycle_test$
engine/same_bytes.cpp @@ if (differs != 0) break; @@ if (false) break; @@ ^engine_same_bytes_test$
engine/following_narrower.cpp @@ const std::wstring_view wide = textOf(block, same); @@ const std::wstring_view wide = block; @@ ^engine_following_narrower_test$
engine/copy_chat.cpp @@ client_.giveFrontBack(); @@ ; @@ ^engine_reception_cycle_test$
engine/reception_cycle.cpp @@ if (state_->unenteredLineIn == channel_) { @@ if (false) { @@ ^engine_reception_cycle_test$
automation/input_gate.cpp @@ (ownHeldBack_ == 0 && topLevelInFront() == target_) @@ (ownHeldBack_ == 0) @@ ^automation_input_gate_test$
automation/input_gate.cpp @@ if (topLevelInFront() != target) giveBack(keys); @@ giveBack(keys); @@ ^automation_input_gate_test$
automation/input_gate.cpp @@ if (target_ == nullptr) return 0; @@ return 0; @@ ^automation_input_gate_test$
automation/desktop_client.cpp @@ awaitPersonsPause(); @@ ; @@ ^automation_foreground_test$
automation/window_lookup.cpp @@ kKeepPlaceAndSize | SWP_NOACTIVATE); @@ kKeepPlaceAndSize); @@ ^automation_foreground_test$
EOF
)

field() {  # field LINE N: the Nth " @@ "-separated field
  awk -v n="$2" 'BEGIN { FS = " @@ " } { print $n }' <<<"$1"
}

# The scratch copy follows the tree (tracked and untracked files, the working state); files
# that did not change keep their times, so the build stays incremental.
sync_tree() {
  mkdir -p "$scratch"
  (cd "$root" && git ls-files -co --exclude-standard) | while IFS= read -r path; do
    [ -f "$root/$path" ] || continue
    if ! cmp -s "$root/$path" "$scratch/$path"; then
      mkdir -p "$scratch/$(dirname "$path")"
      cp -p "$root/$path" "$scratch/$path"
    fi
  done
}

configure() {
  (cd "$scratch" && cmake --preset "windows-$arch" -DBRINDEL_BUILD_TESTS=ON) \
    >"$scratch/mutant-build.log" 2>&1
}

# The test programs that the regular expression names (each test is the program of its name);
# their dependencies (the programs they start) come with them.
targets_of() {
  (cd "$scratch" && ctest --preset "windows-$arch" -N -R "$1") |
    awk '/Test +#[0-9]+:/ { print $3 }'
}

build() {  # build REGEX: only what the named tests need
  local targets
  mapfile -t targets < <(targets_of "$1")
  [ ${#targets[@]} -gt 0 ] || return 1
  (cd "$scratch" && cmake --build --preset "windows-$arch" --target "${targets[@]}") \
    >"$scratch/mutant-build.log" 2>&1
}

run_tests() {  # run_tests REGEX LOG
  (cd "$scratch" && timeout 1800 ctest --preset "windows-$arch" -R "$1" --output-on-failure) \
    >"$2" 2>&1
}

plant() {  # plant FILE ORIGINAL FAULTY: exactly one occurrence is replaced
  python3 - "$scratch/$1" "$2" "$3" <<'PY'
import sys
path, original, faulty = sys.argv[1:]
text = open(path, encoding="utf-8").read()
if text.count(original) != 1:
    sys.exit(f"{text.count(original)} occurrences")
open(path, "w", encoding="utf-8").write(text.replace(original, faulty))
PY
}

mapfile -t table <<<"$faults"
selected=("$@")
if [ ${#selected[@]} -eq 0 ]; then
  for i in "${!table[@]}"; do selected+=($((i + 1))); done
fi

echo "mutants: scratch copy in $scratch"
sync_tree
regexes=()
for n in "${selected[@]}"; do regexes+=("$(field "${table[n - 1]}" 4)"); done
all=$(IFS='|'; echo "${regexes[*]}")
if ! configure || ! build "$all"; then
  echo "mutants: the unchanged tree does not build (see $scratch/mutant-build.log)"
  exit 1
fi

if [ "${MUTANTS_BASELINE:-1}" != 0 ]; then
  if ! run_tests "$all" "$scratch/mutant-baseline.log"; then
    echo "mutants: the named tests fail on the unchanged tree (see $scratch/mutant-baseline.log)"
    exit 1
  fi
fi

caught=0 missed=0 skipped=0
results=()
for n in "${selected[@]}"; do
  line=${table[n - 1]}
  file=$(field "$line" 1) original=$(field "$line" 2) faulty=$(field "$line" 3)
  tests=$(field "$line" 4)
  if ! problem=$(plant "$file" "$original" "$faulty" 2>&1); then
    results+=("$n SKIPPED  $file: original text not found once ($problem)")
    skipped=$((skipped + 1))
    continue
  fi
  if ! build "$tests"; then
    verdict="caught (does not build)"
    caught=$((caught + 1))
  elif run_tests "$tests" "$scratch/mutant-$n.log"; then
    verdict="NOT CAUGHT"
    missed=$((missed + 1))
  else
    verdict="caught by $(awk '/The following tests FAILED/ { on = 1; next } on && / - / { print $3 }' \
      "$scratch/mutant-$n.log" | sort -u | paste -sd, -)"
    caught=$((caught + 1))
  fi
  cp -p "$root/$file" "$scratch/$file"
  touch "$scratch/$file"  # the next build must drop the fault's objects
  results+=("$n $verdict  $file: $original -> $faulty")
  echo "${results[-1]}"
done

echo
echo "mutants: $caught caught, $missed not caught, $skipped skipped, of ${#selected[@]}"
printf '%s\n' "${results[@]}"
[ "$missed" -eq 0 ]
