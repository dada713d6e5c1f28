#include "tools/sim_client/sim_window.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "automation/clipboard.h"
#include "base/scoped_win.h"
#include "engine/client_contract.h"
#include "engine/gbk.h"
#include "tools/sim_client/hex_bytes.h"
#include "tools/sim_client/sim_control.h"

namespace brindel::sim {
namespace {

constexpr char kMenuWindowClass[] = "QPopup";
constexpr int kClientWidth = 1000;
constexpr int kClientHeight = 820;
constexpr RECT kChatArea{10, 40, 990, 735};
constexpr RECT kInputArea{10, 745, 990, 790};
constexpr UINT_PTR kScheduleTimer = 1;
constexpr UINT kScheduleTickMs = 10;
constexpr int kLineHeight = 18;
constexpr int kWrongMenuHeight = 170;
constexpr int kPictureSide = 8;

bool contains(const RECT& area, POINT point) {
  return point.x >= area.left && point.x < area.right && point.y >= area.top &&
         point.y < area.bottom;
}

POINT pointOf(LPARAM lParam) {
  return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// A small white bitmap as CF_DIB bytes: what a client that copies a picture leaves.
std::string pictureBytes() {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = kPictureSide;
  header.biHeight = kPictureSide;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  bytes.append(kPictureSide * kPictureSide * 3, '\xFF');  // rows of 24 bytes need no padding
  return bytes;
}

// A text's characters as the clipboard holds them.
template <typename String>
std::string bytesOf(const String& text) {
  return std::string(reinterpret_cast<const char*>(text.data()),
                     text.size() * sizeof(typename String::value_type));
}

std::wstring channelTitle(const Scenario& scenario) {
  return scenario.channel + L" (" + widenGbk(scenario.room) + utf16(u8") - 语音频道");
}

// Row labels of the two menu layouts; the rows under the contract's picks are the ones the
// copy needs, the rest only look like a menu.
const char8_t* const kShortMenuRows[] = {u8"发送文件", u8"清屏",     u8"查找", u8"复制",
                                         u8"全选",     u8"保存记录", u8"设置"};
const char8_t* const kTallMenuRows[] = {u8"发送文件", u8"清屏",     u8"复制", u8"查找",
                                        u8"全选",     u8"保存记录", u8"字体", u8"设置"};

}  // namespace

template <typename Char>
SimClient<Char>::SimClient(Scenario scenario, HINSTANCE instance)
    : scenario_(std::move(scenario)),
      title_(Kind::fromUtf16(channelTitle(scenario_))),
      channelName_(Kind::fromUtf16(scenario_.channel)),
      instance_(instance),
      transcript_(scenario_.transcriptPath),
      font_(CreateFontA(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                        "WenQuanYi Micro Hei")) {
  // Cued lines keep the order in which they were given; they wait for their cue.
  const auto cued = std::stable_partition(scenario_.events.begin(), scenario_.events.end(),
                                          [](const ChatEvent& event) { return !event.cued; });
  cued_.assign(cued, scenario_.events.end());
  scenario_.events.erase(cued, scenario_.events.end());
  std::stable_sort(scenario_.events.begin(), scenario_.events.end(),
                   [](const ChatEvent& a, const ChatEvent& b) { return a.atMs < b.atMs; });
}

template <typename Char>
bool SimClient<Char>::open(int showCommand) {
  const ClassShape channelClass{client::kChannelWindowClass, CS_DBLCLKS,
                                decltype(channelWindow_)::procedure(),
                                GetSysColorBrush(COLOR_BTNFACE)};
  const ClassShape menuClass{kMenuWindowClass, CS_SAVEBITS, decltype(menuWindow_)::procedure(),
                             GetSysColorBrush(COLOR_MENU)};
  if (!Kind::registerClass(channelClass, instance_) || !Kind::registerClass(menuClass, instance_))
    return false;

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRect(&frame, style, FALSE);
  const WindowShape channelShape{0,
                                 client::kChannelWindowClass,
                                 style,
                                 frame.right - frame.left,
                                 frame.bottom - frame.top,
                                 nullptr};
  channel_ = Kind::createWindow(channelShape, title_, instance_, &channelWindow_);
  if (!channel_) return false;
  const WindowShape menuShape{WS_EX_TOOLWINDOW, kMenuWindowClass, WS_POPUP | WS_BORDER, 156, 158,
                              channel_};
  menu_ = Kind::createWindow(menuShape, String(), instance_, &menuWindow_);
  if (!menu_) return false;
  titleMenu();

  preload();
  ShowWindow(channel_, showCommand);
  UpdateWindow(channel_);
  SetTimer(channel_, kScheduleTimer, kScheduleTickMs, nullptr);
  return true;
}

template <typename Char>
auto SimClient<Char>::onChannelMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    -> Handled {
  switch (message) {
    case WM_TIMER:
      if (wParam == kScheduleTimer) deliverDueEvents();
      return 0;
    case WM_LBUTTONDOWN:
      onChannelClick(pointOf(lParam));
      return 0;
    case WM_RBUTTONUP:
      inputFocused_ = false;
      if (contains(kChatArea, pointOf(lParam))) openMenu();
      invalidate();
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (onKey(message, wParam)) return 0;
      break;
    case WM_CHAR:
      // A posted character has no repeat count; one that a key press made is that key's.
      if (LOWORD(lParam) == 0) transcript_.record("char", hexOf(Kind::gbkBytes(wParam)));
      onChar(wParam);
      return 0;
    case kShowCuedLineMessage:
      showCuedLine();
      return 0;
    case kSetMenuModeMessage:
      if (wParam <= static_cast<WPARAM>(MenuMode::WrongSize)) {
        scenario_.menu = static_cast<MenuMode>(wParam);
        titleMenu();
      }
      return 0;
    case kSetCopyModeMessage:
      if (wParam <= static_cast<WPARAM>(CopyMode::Picture)) {
        scenario_.copy = static_cast<CopyMode>(wParam);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      paintChannel(dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_CLOSE:
      transcript_.record("closed", {});
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      KillTimer(window, kScheduleTimer);
      PostQuitMessage(0);
      return 0;
  }
  return std::nullopt;
}

template <typename Char>
auto SimClient<Char>::onMenuMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    -> Handled {
  switch (message) {
    case WM_LBUTTONDOWN:
      onMenuClick(pointOf(lParam));
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      // The menu may hold the focus for a moment; the keys still belong to the channel.
      if (onKey(message, wParam)) return 0;
      break;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      paintMenu(dc);
      EndPaint(window, &paint);
      return 0;
    }
  }
  return std::nullopt;
}

template <typename Char>
bool SimClient<Char>::onKey(UINT message, WPARAM key) {
  const bool down = message == WM_KEYDOWN;
  if (down && (key == VK_RETURN || key == VK_TAB)) {
    transcript_.record("key", key == VK_RETURN ? "enter" : "tab");
  } else if (down && key != VK_CONTROL &&
             !(key == static_cast<WPARAM>(client::kCopyKey) && controlDown_)) {
    transcript_.record("press", hexOf(Text(1, static_cast<char>(key))));
  }
  if (key == VK_CONTROL) {
    controlDown_ = down;
    return true;
  }
  if (down && key == static_cast<WPARAM>(client::kCopyKey) && controlDown_) {
    transcript_.record("chord", "ctrl+c");
    copyChat();
    return true;
  }
  if (down && key == static_cast<WPARAM>(client::kEnterKey)) {
    sendInputLine();
    return true;
  }
  return false;
}

template <typename Char>
void SimClient<Char>::onChar(WPARAM code) {
  if (!inputFocused_ || code < 0x20) return;  // control characters come from the keys above
  input_ += Kind::character(code);
  invalidate();
}

template <typename Char>
void SimClient<Char>::onChannelClick(POINT point) {
  inputFocused_ = contains(kInputArea, point);
  SetFocus(channel_);
  invalidate();
}

template <typename Char>
void SimClient<Char>::onMenuClick(POINT point) {
  if (!IsWindowVisible(menu_)) return;  // only a menu that a right click opened takes a pick
  const int row =
      point.y < menuShape_.rowTop ? -1 : (point.y - menuShape_.rowTop) / menuShape_.rowHeight;
  if (row == menuShape_.firstRow) {
    copyStage_ = CopyStage::AllSelected;
  } else if (row == menuShape_.secondRow && copyStage_ != CopyStage::Idle) {
    copyStage_ = CopyStage::Armed;
  } else {
    copyStage_ = CopyStage::Idle;
  }
  hideMenu();
}

template <typename Char>
void SimClient<Char>::preload() {
  for (int i = 0; i < scenario_.preload; ++i) showNotice(Kind::fromGbk(preloadName(i)));
  std::size_t filled = 0;
  for (int i = 0; filled < scenario_.fillerBytes; ++i) {
    const Text line = fillerLine(i);
    chat_.push_back(Kind::fromGbk(line));
    filled += line.size() + 2;  // with the line end of the copy
  }
}

template <typename Char>
void SimClient<Char>::deliverDueEvents() {
  const std::int64_t now = transcript_.elapsedMs();
  bool changed = false;
  for (; nextEvent_ < scenario_.events.size() && scenario_.events[nextEvent_].atMs <= now;
       ++nextEvent_) {
    showLine(scenario_.events[nextEvent_]);
    changed = true;
  }
  if (changed) invalidate();
  deliverDueCopies(now);
  if (scenario_.closeAtMs && now >= *scenario_.closeAtMs) PostMessageW(channel_, WM_CLOSE, 0, 0);
}

template <typename Char>
void SimClient<Char>::showCuedLine() {
  if (nextCued_ >= cued_.size()) return;
  showLine(cued_[nextCued_++]);
  invalidate();
}

template <typename Char>
void SimClient<Char>::showLine(const ChatEvent& event) {
  const String text = Kind::fromUtf16(event.text);
  if (event.isNotice) return showNotice(text);
  appendChat(text);
  transcript_.record("say", Kind::utf8(text));
}

// The entry notice as the client shows it.
template <typename Char>
void SimClient<Char>::showNotice(const String& name) {
  appendChat(Kind::literal(client::kNoticeLeftMarker) + name +
             Kind::literal(client::kNoticeRightMarker) + channelName_ + Char(']'));
  transcript_.record("notice", Kind::utf8(name));
}

template <typename Char>
void SimClient<Char>::appendChat(const String& line) {
  chat_.push_back(line);
}

template <typename Char>
auto SimClient<Char>::nextMenuShape() -> MenuShape {
  const auto shapeOf = [](const client::MenuLayout& layout, int rowTop, int rowHeight) {
    return MenuShape{layout.width,
                     layout.height,
                     (layout.firstPick.y - rowTop) / rowHeight,
                     (layout.secondPick.y - rowTop) / rowHeight,
                     rowTop,
                     rowHeight};
  };
  const MenuShape shortMenu = shapeOf(client::kMenuLayouts[0], 5, 20);
  const MenuShape tallMenu = shapeOf(client::kMenuLayouts[1], 0, 22);
  switch (scenario_.menu) {
    case MenuMode::Tall:
      return tallMenu;
    case MenuMode::Alternating:
      return menusOpened_ % 2 == 0 ? shortMenu : tallMenu;
    case MenuMode::WrongSize:
      return {shortMenu.width, kWrongMenuHeight, -1, -1, 5, 20};
    default:
      return shortMenu;
  }
}

// A right click while the menu shows closes it and opens it anew, as a popup menu does; a menu
// that no pick closes (one of a wrong size) would otherwise stay for good.
template <typename Char>
void SimClient<Char>::openMenu() {
  if (scenario_.menu == MenuMode::Never) return hideMenu();
  menuShape_ = nextMenuShape();
  ++menusOpened_;
  // Written before the menu shows: whoever sees the menu may read the transcript at once.
  transcript_.record("menu",
                     std::to_string(menuShape_.width) + "x" + std::to_string(menuShape_.height));
  POINT place{client::kChatMenuPoint.x, client::kChatMenuPoint.y};
  ClientToScreen(channel_, &place);
  SetWindowPos(menu_, HWND_TOP, place.x, place.y, menuShape_.width, menuShape_.height,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  InvalidateRect(menu_, nullptr, TRUE);
}

template <typename Char>
void SimClient<Char>::hideMenu() {
  ShowWindow(menu_, SW_HIDE);
}

// A lookup by class and title finds hidden windows too: a client whose menu never opens must
// have no window titled as the menu, or the lookup would find the hidden one and click it.
template <typename Char>
void SimClient<Char>::titleMenu() {
  const bool opens = scenario_.menu != MenuMode::Never;
  Kind::setTitle(menu_, opens ? Kind::literal(client::kMenuTitle) : String());
}

template <typename Char>
void SimClient<Char>::copyChat() {
  if (copyStage_ != CopyStage::Armed) return;
  copyStage_ = CopyStage::Idle;
  if (scenario_.copyDelayMs == 0) return putCopyOnClipboard();
  copiesDue_.push_back(transcript_.elapsedMs() + scenario_.copyDelayMs);
}

template <typename Char>
void SimClient<Char>::deliverDueCopies(std::int64_t now) {
  while (!copiesDue_.empty() && copiesDue_.front() <= now) {
    copiesDue_.erase(copiesDue_.begin());
    putCopyOnClipboard();
  }
}

template <typename Char>
void SimClient<Char>::putCopyOnClipboard() {
  const bool picture = scenario_.copy == CopyMode::Picture;
  const std::string bytes = picture ? pictureBytes() : bytesOf(chatText());
  if (putOnClipboard(picture ? CF_DIB : Kind::kTextFormat, bytes)) {
    transcript_.record("copy", std::to_string(bytes.size()));
  }
}

template <typename Char>
auto SimClient<Char>::chatText() const -> String {
  const String tail = Kind::fromGbk(scenario_.copyTail);
  const Char lineEnd[] = {Char('\r'), Char('\n')};
  std::size_t size = tail.size();
  for (const String& line : chat_) size += line.size() + 2;
  String text;
  text.reserve(size);
  for (const String& line : chat_) text.append(line).append(lineEnd, 2);
  return text.append(tail);
}

// The bytes and a NUL character after them as the clipboard's only format (the system derives
// the other text formats); false when it was busy.
template <typename Char>
bool SimClient<Char>::putOnClipboard(UINT format, const std::string& bytes) const {
  ScopedClipboard clipboard(channel_);
  return clipboard.isOpen() && EmptyClipboard() &&
         putClipboardBytes(format, bytes + std::string(sizeof(Char), '\0'));
}

template <typename Char>
void SimClient<Char>::sendInputLine() {
  if (input_.empty()) return;
  appendChat(Kind::literal(u8"我：") + input_);
  transcript_.record("sent", Kind::utf8(input_));
  input_.clear();
  invalidate();
}

template <typename Char>
void SimClient<Char>::paintChannel(HDC dc) const {
  HGDIOBJ oldFont = SelectObject(dc, font_.get());
  SetBkMode(dc, TRANSPARENT);
  Kind::textOut(dc, kChatArea.left, 12, title_ + Kind::literal(u8"    在线聊天"));

  FillRect(dc, &kChatArea, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const int visibleLines = (kChatArea.bottom - kChatArea.top - 8) / kLineHeight;
  const std::size_t first =
      chat_.size() > static_cast<std::size_t>(visibleLines) ? chat_.size() - visibleLines : 0;
  int y = kChatArea.top + 4;
  for (std::size_t i = first; i < chat_.size(); ++i, y += kLineHeight) {
    Kind::textOut(dc, kChatArea.left + 6, y, chat_[i]);
  }

  FillRect(dc, &kInputArea, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FrameRect(dc, &kInputArea,
            static_cast<HBRUSH>(GetStockObject(inputFocused_ ? BLACK_BRUSH : GRAY_BRUSH)));
  const String shown = inputFocused_ ? input_ + Char('|') : input_;
  Kind::textOut(dc, kInputArea.left + 6, kInputArea.top + 14, shown);
  SelectObject(dc, oldFont);
}

template <typename Char>
void SimClient<Char>::paintMenu(HDC dc) const {
  HGDIOBJ oldFont = SelectObject(dc, font_.get());
  SetBkMode(dc, TRANSPARENT);
  const bool tall = menuShape_.height == client::kMenuLayouts[1].height;
  const auto* rows = tall ? std::begin(kTallMenuRows) : std::begin(kShortMenuRows);
  const auto count = tall ? std::size(kTallMenuRows) : std::size(kShortMenuRows);
  for (std::size_t row = 0; row < count; ++row) {
    const int y = menuShape_.rowTop + static_cast<int>(row) * menuShape_.rowHeight + 2;
    if (y + menuShape_.rowHeight > menuShape_.height) break;
    Kind::textOut(dc, 24, y, Kind::literal(rows[row]));
  }
  SelectObject(dc, oldFont);
}

template <typename Char>
void SimClient<Char>::invalidate() const {
  InvalidateRect(channel_, nullptr, TRUE);
}

template class SimClient<char>;
template class SimClient<wchar_t>;

}  // namespace brindel::sim
