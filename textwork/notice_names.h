#pragma once
// The names of the client's entry notices, read with the automation objects.

#include "engine/name_reader.h"
#include "textwork/prog_ids.h"

namespace brindel {

// The automation objects that the reader makes, by ProgID: a name that no object has stands for
// a system without that object.
struct NoticeObjects {
  const wchar_t* patternMatcher = kPatternMatcherProgId;
  const wchar_t* xmlDocument = kXmlDocumentProgId;
};

class NoticeNames : public NameReader {
 public:
  explicit NoticeNames(NoticeObjects objects = {}) : objects_(objects) {}

  // extractBetween with the notice markers and every option omitted, then removeDuplicates in
  // text mode; failed when either object failed on the way.
  NamesRead namesIn(const Text& chat) override;

 private:
  NoticeObjects objects_;
};

}  // namespace brindel
