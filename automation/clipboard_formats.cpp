#include "automation/clipboard_formats.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

#include "automation/clipboard.h"
#include "base/scoped_win.h"

namespace brindel {
namespace {

// Formats that hold no content of their own: the owner draws it (owner display, display bitmap),
// or the value is a handle that means something only inside the owner's process (the private
// and GDI object ranges). CF_BITMAP is a picture's screen form: the system derives it again from
// the DIB kept beside it.
bool copiedByValue(UINT format) {
  const bool ownersOnly = format == CF_OWNERDISPLAY || format == CF_DSPBITMAP ||
                          (format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST) ||
                          (format >= CF_GDIOBJFIRST && format <= CF_GDIOBJLAST);
  return !ownersOnly && format != CF_BITMAP;
}

// The system makes each missing format of a family from the one there: a picture's DIBs from
// each other, a metafile's two forms from each other. The first of a family is the one the
// program put there (or one made from it); the rest are left for the system to make again, so
// that a picture is put back once, not three times.
int familyOf(UINT format) {
  switch (format) {
    case CF_DIB:
    case CF_DIBV5:
      return 1;
    case CF_ENHMETAFILE:
    case CF_METAFILEPICT:
      return 2;
    default:
      return 0;
  }
}

bool madeFromKept(UINT format, const std::vector<KeptFormat>& kept) {
  const int family = familyOf(format);
  return family != 0 && std::ranges::any_of(kept, [family](const KeptFormat& other) {
           return familyOf(other.format) == family;
         });
}

std::optional<std::string> memoryBytes(HANDLE data) {
  const ScopedGlobalLock locked(static_cast<HGLOBAL>(data));
  if (locked.data() == nullptr) return std::nullopt;
  return std::string(static_cast<const char*>(locked.data()), locked.size());
}

std::optional<std::string> enhancedMetafileBits(HANDLE data) {
  const auto metafile = static_cast<HENHMETAFILE>(data);
  const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
  std::string bits(size, '\0');
  if (size == 0 || GetEnhMetaFileBits(metafile, size, reinterpret_cast<BYTE*>(bits.data())) != size)
    return std::nullopt;
  return bits;
}

// A metafile picture by value: its mapping mode and extents, then the metafile's bits.
struct PictureExtent {
  LONG mode;
  LONG width;
  LONG height;
};

std::optional<std::string> metafilePictureBytes(HANDLE data) {
  const ScopedGlobalLock locked(static_cast<HGLOBAL>(data));
  if (locked.size() < sizeof(METAFILEPICT)) return std::nullopt;
  const auto* picture = static_cast<const METAFILEPICT*>(locked.data());
  const UINT size = GetMetaFileBitsEx(picture->hMF, 0, nullptr);
  const PictureExtent extent{picture->mm, picture->xExt, picture->yExt};
  std::string bytes(reinterpret_cast<const char*>(&extent), sizeof extent);
  bytes.resize(sizeof extent + size);
  if (size == 0 || GetMetaFileBitsEx(picture->hMF, size, bytes.data() + sizeof extent) != size)
    return std::nullopt;
  return bytes;
}

std::optional<std::string> paletteBytes(HANDLE data) {
  const auto palette = static_cast<HPALETTE>(data);
  const UINT count = GetPaletteEntries(palette, 0, 0, nullptr);
  std::string bytes(offsetof(LOGPALETTE, palPalEntry) + count * sizeof(PALETTEENTRY), '\0');
  auto* logical = reinterpret_cast<LOGPALETTE*>(bytes.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = static_cast<WORD>(count);
  if (count == 0 || GetPaletteEntries(palette, 0, count, logical->palPalEntry) != count)
    return std::nullopt;
  return bytes;
}

// Each put makes a handle of its own from the kept bits: the clipboard owns and frees it.
bool putMemory(const KeptFormat& kept) {
  return putClipboardBytes(kept.format, kept.bytes);
}

bool putEnhancedMetafile(const KeptFormat& kept) {
  HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(kept.bytes.size()),
                                             reinterpret_cast<const BYTE*>(kept.bytes.data()));
  if (metafile == nullptr) return false;
  if (SetClipboardData(kept.format, metafile) != nullptr) return true;
  DeleteEnhMetaFile(metafile);
  return false;
}

bool putMetafilePicture(const KeptFormat& kept) {
  PictureExtent extent;
  std::memcpy(&extent, kept.bytes.data(), sizeof extent);
  HMETAFILE metafile =
      SetMetaFileBitsEx(static_cast<UINT>(kept.bytes.size() - sizeof extent),
                        reinterpret_cast<const BYTE*>(kept.bytes.data() + sizeof extent));
  if (metafile == nullptr) return false;
  const METAFILEPICT picture{extent.mode, extent.width, extent.height, metafile};
  if (putClipboardBytes(kept.format,
                        std::string(reinterpret_cast<const char*>(&picture), sizeof picture))) {
    return true;
  }
  DeleteMetaFile(metafile);
  return false;
}

bool putPalette(const KeptFormat& kept) {
  HPALETTE palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(kept.bytes.data()));
  if (palette == nullptr) return false;
  if (SetClipboardData(kept.format, palette) != nullptr) return true;
  DeleteObject(palette);
  return false;
}

// How one kind of format is taken by value and made anew.
struct FormatKind {
  std::optional<std::string> (*take)(HANDLE data);
  bool (*put)(const KeptFormat& kept);
};

constexpr FormatKind kMemory{memoryBytes, putMemory};
constexpr FormatKind kEnhancedMetafile{enhancedMetafileBits, putEnhancedMetafile};
constexpr FormatKind kMetafilePicture{metafilePictureBytes, putMetafilePicture};
constexpr FormatKind kPalette{paletteBytes, putPalette};

const FormatKind& kindOf(UINT format) {
  switch (format) {
    case CF_ENHMETAFILE:
    case CF_DSPENHMETAFILE:
      return kEnhancedMetafile;
    case CF_METAFILEPICT:
    case CF_DSPMETAFILEPICT:
      return kMetafilePicture;
    case CF_PALETTE:
      return kPalette;
    default:
      return kMemory;
  }
}

}  // namespace

std::vector<KeptFormat> clipboardContent() {
  std::vector<KeptFormat> content;
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
    if (!copiedByValue(format) || madeFromKept(format, content)) continue;
    HANDLE data = GetClipboardData(format);
    if (data == nullptr) continue;
    if (std::optional<std::string> bytes = kindOf(format).take(data)) {
      content.push_back({format, std::move(*bytes)});
    }
  }
  return content;
}

bool putFormat(const KeptFormat& kept) {
  return kindOf(kept.format).put(kept);
}

}  // namespace brindel
