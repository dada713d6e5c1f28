#pragma once
// The names of the client's entry notices, read with the automation objects.

#include "engine/name_reader.h"

namespace brindel {

class NoticeNames : public NameReader {
 public:
  // extractBetween with the notice markers and every option omitted, then removeDuplicates in
  // text mode.
  TextArray namesIn(const Text& chat) override;
};

}  // namespace brindel
