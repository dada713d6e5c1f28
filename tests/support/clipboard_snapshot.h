#pragma once
// What a paste would get from the clipboard, format by format, read as a pasting program reads
// it: for the tests that the person's clipboard comes back as it was.

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace brindel::test_support {

// Each format that the clipboard offers, with what a paste of it gets: a memory block's bytes, a
// bitmap's pixels, a metafile's bits, a palette's colours; nothing for a format whose content
// only its owner can use. Empty when the clipboard cannot be opened.
using ClipboardSnapshot = std::map<UINT, std::string>;
ClipboardSnapshot clipboardSnapshot();

// The formats whose content differs between the two, or that only one of them offers.
std::vector<UINT> formatsThatDiffer(const ClipboardSnapshot& before,
                                    const ClipboardSnapshot& after);

// What a paste of the one format gets, as in a snapshot; empty when the clipboard does not offer
// it or cannot be opened.
std::string pasteOf(UINT format);

// What a Unicode program pastes: the CF_UNICODETEXT up to its NUL.
std::wstring pastedText();

// The clipboard emptied by the test, owned by no window.
void emptyClipboard();

}  // namespace brindel::test_support
