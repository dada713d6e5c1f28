#pragma once
// What the cycle asks of the text work: the names that a copied chat announces as entering.
// The program's reader runs the automation objects (textwork/NoticeNames); the cycle itself
// stays free of them, so it builds and is tested on any system.

#include "engine/text.h"

namespace brindel {

struct NamesRead {
  TextArray names;
  // The automation objects failed on the way (an object not made, the search refused, a
  // match's group unreadable): names may be missing, so the copy does not count as read.
  bool failed = false;
};

class NameReader {
 public:
  virtual ~NameReader() = default;
  // The texts between the client's entry markers, in order, repeats removed.
  virtual NamesRead namesIn(const Text& chat) = 0;
};

}  // namespace brindel
