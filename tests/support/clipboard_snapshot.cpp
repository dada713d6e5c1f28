#include "tests/support/clipboard_snapshot.h"

#include <cwchar>

#include "base/scoped_win.h"

namespace brindel::test_support {
namespace {

std::string memoryBytes(HANDLE data) {
  const ScopedGlobalLock locked(static_cast<HGLOBAL>(data));
  if (locked.data() == nullptr) return {};
  return std::string(static_cast<const char*>(locked.data()), locked.size());
}

std::string bitmapPixels(HANDLE data) {
  const auto bitmap = static_cast<HBITMAP>(data);
  BITMAP shape{};
  if (!GetObjectW(bitmap, sizeof shape, &shape)) return {};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = shape.bmWidth;
  info.bmiHeader.biHeight = shape.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::string pixels(std::size_t(shape.bmWidth) * shape.bmHeight * 4, '\0');
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, shape.bmHeight, pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return pixels;
}

std::string enhancedMetafileBits(HANDLE data) {
  const auto metafile = static_cast<HENHMETAFILE>(data);
  std::string bits(GetEnhMetaFileBits(metafile, 0, nullptr), '\0');
  GetEnhMetaFileBits(metafile, bits.size(), reinterpret_cast<BYTE*>(bits.data()));
  return bits;
}

std::string metafilePicture(HANDLE data) {
  const ScopedGlobalLock locked(static_cast<HGLOBAL>(data));
  if (locked.size() < sizeof(METAFILEPICT)) return {};
  const auto* picture = static_cast<const METAFILEPICT*>(locked.data());
  std::string bits(GetMetaFileBitsEx(picture->hMF, 0, nullptr), '\0');
  GetMetaFileBitsEx(picture->hMF, bits.size(), bits.data());
  return std::to_string(picture->mm) + " " + std::to_string(picture->xExt) + "x" +
         std::to_string(picture->yExt) + " " + bits;
}

std::string paletteColours(HANDLE data) {
  const auto palette = static_cast<HPALETTE>(data);
  std::string colours(GetPaletteEntries(palette, 0, 0, nullptr) * sizeof(PALETTEENTRY), '\0');
  GetPaletteEntries(palette, 0, colours.size() / sizeof(PALETTEENTRY),
                    reinterpret_cast<PALETTEENTRY*>(colours.data()));
  return colours;
}

std::string pasted(UINT format, HANDLE data) {
  if (data == nullptr) return {};
  switch (format) {
    case CF_BITMAP:
    case CF_DSPBITMAP:
      return bitmapPixels(data);
    case CF_ENHMETAFILE:
    case CF_DSPENHMETAFILE:
      return enhancedMetafileBits(data);
    case CF_METAFILEPICT:
    case CF_DSPMETAFILEPICT:
      return metafilePicture(data);
    case CF_PALETTE:
      return paletteColours(data);
    case CF_OWNERDISPLAY:
      return {};
    default:
      const bool ownersOnly = format >= CF_PRIVATEFIRST && format <= CF_GDIOBJLAST;
      return ownersOnly ? std::string() : memoryBytes(data);
  }
}

}  // namespace

ClipboardSnapshot clipboardSnapshot() {
  ClipboardSnapshot snapshot;
  const ScopedClipboard clipboard;
  if (!clipboard.isOpen()) return snapshot;
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    snapshot[format] = pasted(format, GetClipboardData(format));
  }
  return snapshot;
}

std::vector<UINT> formatsThatDiffer(const ClipboardSnapshot& before,
                                    const ClipboardSnapshot& after) {
  std::vector<UINT> differ;
  for (const auto& [format, content] : before) {
    const auto found = after.find(format);
    if (found == after.end() || found->second != content) differ.push_back(format);
  }
  for (const auto& [format, content] : after) {
    if (!before.contains(format)) differ.push_back(format);
  }
  return differ;
}

std::string pasteOf(UINT format) {
  const ScopedClipboard clipboard;
  if (!clipboard.isOpen()) return {};
  return pasted(format, GetClipboardData(format));
}

std::wstring pastedText() {
  const std::string bytes = pasteOf(CF_UNICODETEXT);
  const auto* units = reinterpret_cast<const wchar_t*>(bytes.data());
  return std::wstring(units, wcsnlen(units, bytes.size() / sizeof(wchar_t)));
}

void emptyClipboard() {
  const ScopedClipboard clipboard;
  if (clipboard.isOpen()) EmptyClipboard();
}

}  // namespace brindel::test_support
