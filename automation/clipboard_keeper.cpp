#include "automation/clipboard_keeper.h"

#include <utility>

#include "automation/clipboard.h"
#include "automation/window_lookup.h"
#include "base/scoped_win.h"

namespace brindel {
namespace {

// Another program may hold the clipboard open for a moment (a paste, a clipboard viewer reading
// each change): it is tried again for a few milliseconds. The holder may itself be waiting for
// this thread, to tell the window that owns the clipboard to let go of it: the messages sent to
// this thread are answered between the tries, and no other.
constexpr int kOpenAttempts = 6;
constexpr DWORD kOpenRetryMs = 2;

void answerSentMessages(DWORD forMs) {
  MsgWaitForMultipleObjects(0, nullptr, FALSE, forMs, QS_SENDMESSAGE);
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

// The work's result with the clipboard held open by the window; nothing when it stayed busy.
template <typename Work>
auto withClipboard(HWND window, Work work) -> std::optional<decltype(work())> {
  for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
    if (attempt > 1) answerSentMessages(kOpenRetryMs);
    const ScopedClipboard clipboard(window);
    if (clipboard.isOpen()) return work();
  }
  return std::nullopt;
}

constexpr wchar_t kWindowClass[] = L"BrindelClipboardKeeper";

// A late copy found held open (its program still writing it) is looked at again this soon.
constexpr UINT_PTR kLookAgainTimer = 1;
constexpr UINT kLookAgainMs = 20;

bool promised(const KeptFormat& kept) {
  return kept.bytes.size() > ClipboardKeeper::kPromisedAbove;
}

// A format only promised is rendered by its program while the clipboard is open, for everybody:
// the owner is asked first whether it answers at all.
bool ownerAnswers() {
  const HWND owner = GetClipboardOwner();
  return owner == nullptr || answersSoon(owner);
}

ULONGLONG now() {
  return GetTickCount64();
}

}  // namespace

// A window of its own owns what is put back: the system frees the data of a clipboard emptied
// without an owner, this keeper must tell its own content from the person's, and a promise is
// asked of its owner window. It hears of every change of the clipboard, for a late copy.
ClipboardKeeper::ClipboardKeeper(FollowingNarrower& narrower) : narrower_(narrower) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassW(&windowClass);  // fails harmlessly for a second keeper of the process
  CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                  GetModuleHandleW(nullptr), this);
  if (handle() != nullptr) AddClipboardFormatListener(handle());
}

ClipboardKeeper::~ClipboardKeeper() {
  if (handle() == nullptr) return;
  endCopying();
  waitForLateCopy(kLateWatchOnCloseMs);
  RemoveClipboardFormatListener(handle());
  DestroyWindow(handle());
}

LRESULT ClipboardKeeper::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_RENDERFORMAT:
      render(static_cast<UINT>(wParam));
      return 0;
    case WM_RENDERALLFORMATS:
      renderAllPromised();
      return 0;
    case WM_CLIPBOARDUPDATE:
      // The client's copy seen after its chord needs no watch, even if the person copies next.
      if (asked_ && clipboardOwnedByProcessOf(client_)) copySeen_ = true;
      if (watching()) lookForLateCopy();
      return 0;
    case WM_TIMER:
      KillTimer(handle(), kLookAgainTimer);
      if (watching()) lookForLateCopy();
      return 0;
    default:
      return defaultProcedure(handle(), message, wParam, lParam);
  }
}

// The asker holds the clipboard open meanwhile.
void ClipboardKeeper::render(UINT format) const {
  if (!kept_) return;
  for (const KeptFormat& kept : *kept_) {
    if (kept.format == format) putFormat(kept);
  }
}

// The window is going: without an owner, a promise would be dropped.
void ClipboardKeeper::renderAllPromised() const {
  withClipboard(handle(), [this] {
    if (!kept_ || GetClipboardOwner() != handle()) return false;
    for (const KeptFormat& kept : *kept_) {
      if (promised(kept)) putFormat(kept);
    }
    return true;
  });
}

bool ClipboardKeeper::isPersons(HWND client) const {
  const HWND owner = GetClipboardOwner();
  return (owner == nullptr || owner != handle()) && !clipboardOwnedByProcessOf(client);
}

bool ClipboardKeeper::keep(HWND client) {
  client_ = client;
  ended_ = false;
  watchUntil_.reset();
  return takePersons(client);
}

bool ClipboardKeeper::takePersons(HWND client) {
  const std::uint32_t sequence = GetClipboardSequenceNumber();
  if (keptAt_ == sequence || !isPersons(client)) return true;
  if (!ownerAnswers()) return giveUpOnHungOwner(sequence);
  const std::optional<bool> opened = withClipboard(handle(), [&] {
    if (isPersons(client)) {  // it may have changed hands before it was opened
      kept_ = clipboardContent();
      keptAt_ = GetClipboardSequenceNumber();
    }
    return true;
  });
  if (!opened) kept_.reset();
  return opened.has_value();
}

// The first time, no copy is made: the program may answer again by the next. The second time,
// reception copies anyway rather than pause for as long as the program hangs: the person then
// loses what that program put on the clipboard, which only it could have rendered (a paste of
// theirs would wait for it too), and nothing older is given back in its place.
bool ClipboardKeeper::giveUpOnHungOwner(std::uint32_t sequence) {
  kept_.reset();
  if (hungAt_ != sequence) {
    hungAt_ = sequence;
    return false;
  }
  keptAt_ = sequence;
  return true;
}

void ClipboardKeeper::copyAsked() {
  asked_ = true;
  copySeen_ = false;
}

bool ClipboardKeeper::giveBack(HWND client) {
  client_ = client;
  if (clipboardOwnedByProcessOf(client)) {
    asked_ = false;
    watchUntil_.reset();
    return putBack(client);
  }
  if (asked_ && !copySeen_) watchForLateCopy();
  asked_ = false;
  return false;
}

std::optional<Text> ClipboardKeeper::takeLateCopy() {
  return std::exchange(late_, std::nullopt);
}

void ClipboardKeeper::endCopying() {
  late_.reset();
  ended_ = true;
  if (!asked_ && !watching()) return;
  if (clipboardOwnedByProcessOf(client_)) {
    asked_ = false;
    watchUntil_.reset();
    putBack(client_);
  } else if (asked_ && !copySeen_) {
    watchForLateCopy();
  }
  asked_ = false;
}

// Looked at while the clipboard is held: a copy the person makes now waits for it.
bool ClipboardKeeper::putBack(HWND client) {
  if (!kept_) return false;
  return withClipboard(handle(),
                       [&] {
                         if (!clipboardOwnedByProcessOf(client) || !EmptyClipboard()) return false;
                         for (const KeptFormat& kept : *kept_) {
                           if (promised(kept)) {
                             SetClipboardData(kept.format, nullptr);
                           } else {
                             putFormat(kept);
                           }
                         }
                         return true;
                       })
      .value_or(false);
}

void ClipboardKeeper::watchForLateCopy() {
  asked_ = false;
  watchUntil_ = now() + kLateWatchMs;
}

// Each change while watching: a copy of the person's is taken, so that the newest of theirs is
// what goes back; the client's is read, unless copying has ended, and given back over at once.
void ClipboardKeeper::lookForLateCopy() {
  if (now() > *watchUntil_) {
    watchUntil_.reset();
    return;
  }
  if (GetClipboardOwner() == handle()) return;
  if (!clipboardOwnedByProcessOf(client_)) {
    takePersons(client_);
    return;
  }
  if (!ended_) {
    const std::uint32_t sequence = GetClipboardSequenceNumber();
    Text chat = clipboardText(narrower_);
    if (chat.empty() && GetOpenClipboardWindow() != nullptr) {
      SetTimer(handle(), kLookAgainTimer, kLookAgainMs, nullptr);  // still being written
      return;
    }
    if (!chat.empty() && GetClipboardSequenceNumber() == sequence) late_ = std::move(chat);
  }
  watchUntil_.reset();
  putBack(client_);
}

// Handles only this window's messages: the rest of the program may be gone already.
void ClipboardKeeper::waitForLateCopy(DWORD boundMs) {
  constexpr DWORD kLookPauseMs = 20;
  for (const ULONGLONG end = now() + boundMs; watching() && now() < end;) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kLookPauseMs, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, handle(), 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
}

}  // namespace brindel
