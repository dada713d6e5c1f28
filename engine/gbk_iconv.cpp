// engine/gbk.h off Windows: glibc's iconv stands in for the code page 936 conversions, so
// that the text routines that call it build natively for the sanitizer and fuzzer run.
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/gbk.h"

namespace brindel {
namespace {

// Converts bytes from one encoding to another. Like the Windows calls without their error
// flags, a sequence that does not convert becomes the replacement (bytes already in the target
// encoding) and the conversion goes on inUnit bytes later.
std::string converted(const char* to, const char* from, std::string_view in, std::size_t inUnit,
                      std::string_view replacement) {
  const iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::strerror(errno));
  std::string out;
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  char chunk[256];
  while (inLeft > 0) {
    char* outPtr = chunk;
    std::size_t outLeft = sizeof chunk;
    const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    const int error = errno;
    out.append(chunk, sizeof chunk - outLeft);
    if (done != static_cast<std::size_t>(-1) || error == E2BIG) continue;
    out.append(replacement);  // EILSEQ or EINVAL: a sequence that does not convert
    const std::size_t skip = inUnit < inLeft ? inUnit : inLeft;
    inPtr += skip;
    inLeft -= skip;
  }
  iconv_close(cd);
  return out;
}

constexpr char kGbk[] = "CP936";
constexpr char kWide[] = "WCHAR_T";

}  // namespace

std::wstring widenGbk(const Text& text) {
  const wchar_t question = L'?';
  const std::string bytes =
      converted(kWide, kGbk, text, 1,
                std::string_view(reinterpret_cast<const char*>(&question), sizeof question));
  std::wstring wide(bytes.size() / sizeof(wchar_t), L'\0');
  std::memcpy(wide.data(), bytes.data(), wide.size() * sizeof(wchar_t));
  return wide;
}

Text narrowGbk(const wchar_t* text, int length) {
  if (text == nullptr || length <= 0) return {};
  const std::string_view bytes(reinterpret_cast<const char*>(text),
                               static_cast<std::size_t>(length) * sizeof(wchar_t));
  return converted(kGbk, kWide, bytes, sizeof(wchar_t), "?");
}

Text narrowGbk(const std::wstring& text) {
  return narrowGbk(text.data(), static_cast<int>(text.size()));
}

Text gbk(std::u8string_view utf8) {
  return converted(kGbk, "UTF-8",
                   std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()), 1,
                   "?");
}

std::wstring utf16(std::u8string_view utf8) {
  const std::string bytes = converted(
      kWide, "UTF-8", std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()), 1,
      std::string_view());
  std::wstring wide(bytes.size() / sizeof(wchar_t), L'\0');
  std::memcpy(wide.data(), bytes.data(), wide.size() * sizeof(wchar_t));
  return wide;
}

std::string utf8Of(const std::wstring& text) {
  const std::string_view bytes(reinterpret_cast<const char*>(text.data()),
                               text.size() * sizeof(wchar_t));
  return converted("UTF-8", kWide, bytes, sizeof(wchar_t), "?");
}

}  // namespace brindel
