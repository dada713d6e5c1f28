#pragma once
// PatternMatcher: one "VBScript.RegExp" automation object, reached late-bound
// through IDispatch, with the match collection of its last Execute and a copy of the text
// searched. Construction initialises COM for the thread, destruction uninitialises it.

#include <cstdint>
#include <memory>
#include <string>

#include "base/com.h"
#include "engine/text.h"
#include "textwork/prog_ids.h"

namespace brindel {

class PatternMatcher {
 public:
  // progId names the automation object that search makes; a name that no object has stands for
  // a system without it.
  explicit PatternMatcher(const wchar_t* progId = kPatternMatcherProgId);
  virtual ~PatternMatcher();
  virtual std::unique_ptr<PatternMatcher> clone() const;
  virtual bool search(const Text& pattern, const Text& text, bool caseSensitive = false,
                      bool multiline = true, bool global = true);
  virtual Text patternText();
  virtual Text replaceMatches(const Text& replacement);
  virtual std::int32_t matchCount();
  // index from 1; position (when given) receives the 0-based byte offset of the match text in
  // the subject found from the match's FirstIndex, -2 when not found.
  virtual Text matchText(std::int32_t index, std::int32_t* position = nullptr);
  // matchIndex and groupIndex from 1; an empty text for a group that took no part.
  virtual Text subMatchText(std::int32_t matchIndex, std::int32_t groupIndex,
                            std::int32_t* position = nullptr);
  virtual std::int32_t subMatchCount();

  PatternMatcher(const PatternMatcher&) = delete;
  PatternMatcher& operator=(const PatternMatcher&) = delete;

  // Every group 1 of the match collection, in order (what extractBetween reads, through the
  // collection's enumerator instead of one Item call per match).
  TextArray allFirstGroups();

  // True when a call on the automation objects failed since the last search began: the object
  // was not made, Execute gave no collection, or a count, a match or a group could not be read.
  // What was read may then lack texts.
  bool failed() const { return failed_; }

 private:
  // DISPIDs of the three kinds of object, looked up once per matcher.
  struct Names {
    com::DispId ignoreCase{L"IgnoreCase"}, multiline{L"Multiline"}, global{L"Global"},
        pattern{L"Pattern"}, execute{L"Execute"}, replace{L"Replace"};
    com::DispId count{L"Count"}, item{L"Item"}, newEnum{L"_NewEnum"};
    com::DispId value{L"Value"}, firstIndex{L"FirstIndex"}, subMatches{L"SubMatches"};
    com::DispId subCount{L"Count"}, subItem{L"Item"};
  };

  com::ComPtr<IDispatch> match(std::int32_t index);
  // Group groupIndex (from 1) of the match; an empty text for a group that took no part.
  Text groupOf(IDispatch* match, std::int32_t groupIndex);
  std::int32_t positionOf(const Text& found, IDispatch* match);
  // The call's result, remembered in failed_ when it failed.
  bool succeeded(HRESULT result);

  std::wstring progId_;
  com::ScopedComInit comInit_;
  com::ComPtr<IDispatch> regexObject_;
  com::ComPtr<IDispatch> matchCollection_;
  Text subject_;
  Names names_;
  bool failed_ = false;
};

}  // namespace brindel
