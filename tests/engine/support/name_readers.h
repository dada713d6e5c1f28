#pragma once
// The names of a copied chat as the cycle's tests read them: on Windows with the automation
// objects the program uses, natively with a plain reading that gives the same names for the
// chats the tests copy (markers without letters, names with or without characters that XML
// refuses).

#include <vector>

#include "engine/name_reader.h"

namespace brindel::fakes {

NameReader& noticeNames();

// noticeNames() with the automation objects failing when the test says so, for the next read
// only: that read says it failed and yields what the failure leaves of the names.
class FailingNames : public NameReader {
 public:
  enum class Failure {
    None,
    SearchFailed,         // no names at all
    LastGroupUnreadable,  // the last name read as an empty text
  };
  Failure next = Failure::None;
  std::vector<Text> chatsRead;  // what each read was given, in order

  NamesRead namesIn(const Text& chat) override;
};

}  // namespace brindel::fakes
