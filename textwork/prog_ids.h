#pragma once
// The ProgIDs of the two automation objects that the text work makes.

namespace brindel {

inline constexpr wchar_t kPatternMatcherProgId[] = L"VBScript.RegExp";
inline constexpr wchar_t kXmlDocumentProgId[] = L"Microsoft.XMLDOM";

}  // namespace brindel
