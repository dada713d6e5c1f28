#pragma once
// The names of a copied chat as the cycle's tests read them: on Windows with the automation
// objects the program uses, natively with a plain reading that gives the same names for the
// chats the tests copy (markers without letters, names with or without characters that XML
// refuses).

#include "engine/name_reader.h"

namespace brindel::fakes {

NameReader& noticeNames();

}  // namespace brindel::fakes
