#pragma once
// The person's own clipboard, kept while reception copies the client's chat through it: what
// the person last copied in another program is taken by value before the client's copy replaces
// it, and put back once the chat has been read, or as a late copy of the client's lands.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "automation/clipboard_formats.h"
#include "base/base_window.h"
#include "engine/following_narrower.h"
#include "engine/text.h"

namespace brindel {

class ClipboardKeeper : public BaseWindow<ClipboardKeeper> {
 public:
  // A format of more bytes than this is put back as a promise, rendered from the kept copy when
  // a program asks for it: a picture is not copied again every tick.
  static constexpr std::size_t kPromisedAbove = 64 * 1024;
  // How long a copy the client was asked for is watched for once its wait has ended without it,
  // and how much of that a close still waits.
  static constexpr DWORD kLateWatchMs = 10000;
  static constexpr DWORD kLateWatchOnCloseMs = 2000;

  // Makes the window that owns what is put back and watches the clipboard's changes; on the
  // thread that uses the keeper, which answers the requests for what it promised and handles
  // the changes. Going, it puts the person's content back over a copy of the client's (waiting
  // a little for one still due) and puts what is still promised there for good. A late copy is
  // read through its owner's narrower, the one the chat is read with.
  explicit ClipboardKeeper(FollowingNarrower& narrower);
  ~ClipboardKeeper();
  ClipboardKeeper(const ClipboardKeeper&) = delete;
  ClipboardKeeper& operator=(const ClipboardKeeper&) = delete;

  // Takes the clipboard's content as the person's, every format that can be copied by value:
  // once for each change of the clipboard (its sequence number), and not at all while a window
  // of the client's process or this keeper owns it. False when the person's content changed
  // and could not be taken (another program held the clipboard open, or the program that owns
  // it does not answer): a copy made now would lose it, and nothing older is given back in its
  // place. A content whose program still does not answer the next time is given up. Ends the
  // watch for a late copy: from here on the client's copy lands in a wait of its own.
  bool keep(HWND client);

  // The client has been asked to copy (the chord went to it): its copy is given back over
  // whenever it lands.
  void copyAsked();

  // Puts the kept content back while a window of the client's process owns the clipboard: its
  // copy has been read. Nothing when nothing was kept, or when the person copied anew since
  // (theirs wins). True when the content was put back. When the client was asked to copy and
  // its copy is not there, the clipboard is watched for it (kLateWatchMs, until the next keep):
  // as it lands its text is read for takeLateCopy and the person's content put back over it.
  bool giveBack(HWND client);

  // The text of a late copy read since the last call; nothing when none landed or it held none.
  std::optional<Text> takeLateCopy();

  // Copying ends: the person's content goes back over the client's copy now, or over a late
  // copy once it lands, whose text is then not kept; a late text not yet taken is dropped.
  void endCopying();

  // A late copy of the client's is watched for.
  bool watching() const { return watchUntil_.has_value(); }

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  // Neither a window of the client's process nor this keeper owns the clipboard's content.
  bool isPersons(HWND client) const;
  bool takePersons(HWND client);
  bool giveUpOnHungOwner(std::uint32_t sequence);
  bool putBack(HWND client);
  void watchForLateCopy();
  void lookForLateCopy();
  void waitForLateCopy(DWORD boundMs);
  // What a program asks of a promised format, or all of them for good.
  void render(UINT format) const;
  void renderAllPromised() const;

  FollowingNarrower& narrower_;
  std::optional<std::vector<KeptFormat>> kept_;
  std::optional<std::uint32_t> keptAt_;  // the clipboard's sequence number when it was taken
  // The content whose owner did not answer when it was to be taken, by its sequence number.
  std::optional<std::uint32_t> hungAt_;
  HWND client_ = nullptr;  // the client of the last keep or give back
  bool asked_ = false;     // its copy asked for and not yet given back over
  bool copySeen_ = false;  // and since then seen on the clipboard
  bool ended_ = false;     // copying has ended: a late copy is given back over, never read
  std::optional<ULONGLONG> watchUntil_;
  std::optional<Text> late_;
};

}  // namespace brindel
