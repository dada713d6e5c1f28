#pragma once
// Each kind of clipboard format taken by value and put back: a memory block's bytes, and the
// bits that make an enhanced metafile, a metafile picture or a palette anew. For the clipboard
// that the caller holds open.

#include <windows.h>

#include <string>
#include <vector>

namespace brindel {

// One format of the clipboard's content by value: a memory block's bytes, or the bits that make
// a metafile or palette anew.
struct KeptFormat {
  UINT format = 0;
  std::string bytes;
};

// Every format of the open clipboard that can be copied by value, in the clipboard's order. A
// format that the program only promised and then did not render is left out; so is a format
// that the system makes again from another one kept.
std::vector<KeptFormat> clipboardContent();

// Puts the kept format on the open clipboard, from a handle of its own. False when it could not
// be made or put.
bool putFormat(const KeptFormat& kept);

}  // namespace brindel
