#include "tests/fakes/fake_ports.h"

#include <algorithm>
#include <iterator>

#include "engine/client_contract.h"
#include "engine/gbk.h"

namespace brindel::fakes {

namespace {

std::string_view operationOf(const std::string& call) {
  return std::string_view(call).substr(0, call.find('('));
}

bool isAmong(const std::string& call, std::initializer_list<std::string_view> operations) {
  return std::ranges::find(operations, operationOf(call)) != operations.end();
}

std::string joined(std::initializer_list<std::string> arguments) {
  std::string text;
  for (const std::string& argument : arguments) {
    if (!text.empty()) text += ',';
    text += argument;
  }
  return text;
}

std::string call(std::string_view operation, std::initializer_list<std::string> arguments = {}) {
  return std::string(operation) + "(" + joined(arguments) + ")";
}

std::string number(std::int64_t value) {
  return std::to_string(value);
}

}  // namespace

void CallLog::add(std::string call) {
  if (clock) times_.push_back(clock());
  calls_.push_back(std::move(call));
}

std::vector<std::uint64_t> CallLog::timesOf(std::string_view operation) const {
  std::vector<std::uint64_t> times;
  for (std::size_t i = 0; i < times_.size() && i < calls_.size(); ++i) {
    if (operationOf(calls_[i]) == operation) times.push_back(times_[i]);
  }
  return times;
}

std::vector<std::string> CallLog::only(std::initializer_list<std::string_view> operations) const {
  std::vector<std::string> kept;
  std::ranges::copy_if(calls_, std::back_inserter(kept),
                       [&](const std::string& c) { return isAmong(c, operations); });
  return kept;
}

std::vector<std::string> CallLog::except(std::initializer_list<std::string_view> operations) const {
  std::vector<std::string> kept;
  std::ranges::copy_if(calls_, std::back_inserter(kept),
                       [&](const std::string& c) { return !isAmong(c, operations); });
  return kept;
}

std::size_t CallLog::count(std::string_view operation) const {
  return std::ranges::count_if(calls_,
                               [&](const std::string& c) { return operationOf(c) == operation; });
}

std::string controlName(ControlId control) {
  static constexpr std::u8string_view kNames[] = {
      u8"标签9",
      u8"标签1",
      u8"超级编辑框1",
      u8"选择框_置顶",
      u8"编辑框_频道1",
      u8"标签6",
      u8"标签5",
      u8"标签7",
      u8"标签8",
      u8"标签4",
      u8"标签3",
      u8"标签2",
      u8"选择框_接待语",
      u8"选择框4",
      u8"选择框3",
      u8"选择框2",
      u8"选择框1",
      u8"编辑框_接待内容4",
      u8"编辑框_接待内容3",
      u8"编辑框_接待内容2",
      u8"编辑框_接待内容1",
      u8"编辑框_接待内容后",
      u8"编辑框_接待内容前",
      u8"编辑框_频道",
      u8"超级列表框1",
      u8"按钮2",
      u8"按钮1",
      u8"时钟1",
  };
  static_assert(std::size(kNames) == kControlCount);
  const std::u8string_view name = kNames[static_cast<std::size_t>(control)];
  return std::string(name.begin(), name.end());
}

std::vector<std::int32_t> FakeView::periodsSet() const {
  return periods_;
}

bool FakeView::isStopped() {
  log_.add(call("isStopped"));
  return stopped;
}

void FakeView::setTimerPeriod(std::int32_t milliseconds) {
  log_.add(call("setTimerPeriod", {number(milliseconds)}));
  periods_.push_back(milliseconds);
  timerPeriod = milliseconds;
}

Text FakeView::readText(ControlId control) {
  log_.add(call("readText", {controlName(control)}));
  return texts[control];
}

void FakeView::writeText(ControlId control, const Text& text) {
  log_.add(call("writeText", {controlName(control), text}));
  texts[control] = text;
}

bool FakeView::isChecked(ControlId checkBox) {
  log_.add(call("isChecked", {controlName(checkBox)}));
  return checked.contains(checkBox);
}

std::int32_t FakeView::appendLogRow() {
  log_.add(call("appendLogRow"));
  rows.emplace_back();
  return static_cast<std::int32_t>(rows.size() - 1);
}

void FakeView::setLogCell(std::int32_t row, std::int32_t column, const Text& text) {
  log_.add(call("setLogCell", {number(row), number(column), text}));
  if (row >= 0 && static_cast<std::size_t>(row) < rows.size() && column >= 0 &&
      static_cast<std::size_t>(column) < kColumns) {
    rows[row][column] = text;
  }
}

WindowHandle FakeClient::findWindowByTitlePart(const Text& titlePart, const Text& className) {
  log_.add(call("findWindowByTitlePart", {titlePart, className}));
  // As the real lookup: an empty part finds nothing, though every title holds it.
  const bool found = !titlePart.empty() && channelTitle &&
                     className == client::kChannelWindowClass &&
                     channelTitle->find(titlePart) != Text::npos;
  return found ? kChannel : 0;
}

// Logged without the program asked of: the menu is the channel's, and no other shows.
WindowHandle FakeClient::findTopWindow(const Text& className, const Text& title,
                                       WindowHandle sameProcessAs) {
  log_.add(call("findTopWindow", {className, title}));
  const bool isMenu = className == client::kMenuClass && title == gbk(client::kMenuTitle) &&
                      sameProcessAs == kChannel;
  return isMenu && menuOpen_ ? kMenu : 0;
}

void FakeClient::setTopmost(WindowHandle window, bool topmost) {
  log_.add(topmost ? call("setTopmost", {number(window), "on"})
                   : call("setTopmost", {number(window)}));
}

WindowBox FakeClient::windowBox(WindowHandle window) {
  log_.add(call("windowBox", {number(window)}));
  return window == kMenu && menuOpen_ ? menuBox : WindowBox{};
}

bool FakeClient::windowExists(WindowHandle window) {
  log_.add(call("windowExists", {number(window)}));
  return window == kChannel && channelTitle;
}

void FakeClient::postMouse(WindowHandle target, std::int32_t x, std::int32_t y, MouseButton button,
                           MouseAction action) {
  log_.add(call("postMouse",
                {number(target), number(x), number(y), number(static_cast<std::int32_t>(button)),
                 number(static_cast<std::int32_t>(action))}));
  const bool opensMenu = target == kChannel && x == client::kChatMenuPoint.x &&
                         y == client::kChatMenuPoint.y && button == MouseButton::Right &&
                         action == MouseAction::Click;
  if (!opensMenu) return;
  if (menuDelayMs > 0) return rightClicksDue_.push_back(nowMs_ + menuDelayMs);
  handleRightClick();
}

void FakeClient::handleRightClick() {
  if (menuOpen_) {
    if (otherMenuBox) std::swap(menuBox, *otherMenuBox);
    return;
  }
  if (rightClicksPerMenu <= 0 || menuOpenings == 0) return;
  if (++rightClicks_ < rightClicksPerMenu) return;
  rightClicks_ = 0;
  if (otherMenuBox && openedBefore_) std::swap(menuBox, *otherMenuBox);
  openedBefore_ = true;
  menuOpen_ = true;
  if (menuOpenings > 0) --menuOpenings;
}

void FakeClient::postMouseAt(WindowHandle target, std::int32_t x, std::int32_t y) {
  log_.add(call("postMouseAt", {number(target), number(x), number(y)}));
  if (target == kMenu) menuOpen_ = false;  // a click on an item closes the menu
}

bool FakeClient::comesToFront() {
  if (refusedFronts == 0) return true;
  if (refusedFronts > 0) --refusedFronts;
  return false;
}

bool FakeClient::bringToFront(WindowHandle window) {
  log_.add(call("bringToFront", {number(window)}));
  if (whileComingForward) whileComingForward();
  return window == kChannel && channelTitle && comesToFront();
}

void FakeClient::beginTurn(WindowHandle client) {
  log_.add(call("beginTurn", {number(client)}));
}

void FakeClient::giveFrontBack() {
  log_.add(call("giveFrontBack"));
}

bool FakeClient::pressChord(std::int32_t key, std::int32_t modifier1) {
  log_.add(call("pressChord", {number(key), number(modifier1)}));
  if (chordsHeldBack > 0) {
    --chordsHeldBack;
    return false;
  }
  if (copyDelayMs >= 0) copiesDue_.push_back(nowMs_ + copyDelayMs);
  return true;
}

void FakeClient::putOnClipboard(const Text& content, Owner by) {
  onClipboard = content;
  owner = by;
  ++clipboardSequence_;
}

void FakeClient::personCopies(const Text& text) {
  putOnClipboard(text, Owner::Person);
}

std::uint32_t FakeClient::clipboardSequence() {
  log_.add(call("clipboardSequence"));
  const auto landed =
      std::ranges::find_if(copiesDue_, [&](std::int32_t due) { return due > nowMs_; });
  for (auto copy = copiesDue_.begin(); copy != landed; ++copy)
    putOnClipboard(clipboard, Owner::Client);
  copiesDue_.erase(copiesDue_.begin(), landed);
  return clipboardSequence_;
}

Text FakeClient::clipboardText() {
  log_.add(call("clipboardText"));
  if (whileReading) whileReading();
  if (unreadableReads > 0) {
    --unreadableReads;
    return {};
  }
  return onClipboard;
}

bool FakeClient::clipboardOwnedByProcessOf(WindowHandle window) {
  log_.add(call("clipboardOwnedByProcessOf", {number(window)}));
  return window == kChannel && owner == Owner::Client;
}

// An empty clipboard that nobody owns is the person's too: it comes back empty.
bool FakeClient::keepPersonsClipboard(WindowHandle client) {
  log_.add(call("keepPersonsClipboard", {number(client)}));
  const bool persons = owner == Owner::Person || owner == Owner::Nobody;
  if (!persons || keptAt_ == clipboardSequence_) return true;
  if (keepRefused) {
    kept_.reset();
    return false;
  }
  kept_ = onClipboard;
  keptAt_ = clipboardSequence_;
  return true;
}

void FakeClient::givePersonsClipboardBack(WindowHandle client) {
  log_.add(call("givePersonsClipboardBack", {number(client)}));
  if (kept_ && owner == Owner::Client) putOnClipboard(*kept_, Owner::GivenBack);
}

std::optional<Text> FakeClient::takeLateCopy(WindowHandle client) {
  log_.add(call("takeLateCopy", {number(client)}));
  if (lateCopies.empty()) return std::nullopt;
  Text late = lateCopies.front();
  lateCopies.erase(lateCopies.begin());
  return late;
}

void FakeClient::endCopying() {
  log_.add(call("endCopying"));
}

void FakeClient::typeText(WindowHandle window, const Text& text) {
  log_.add(call("typeText", {number(window), text}));
}

// The real one brings the window to the front right before the key goes down.
bool FakeClient::sendKey(WindowHandle window, std::int32_t key) {
  log_.add(call("sendKey", {number(window), number(key)}));
  if (!(window == kChannel && channelTitle && comesToFront())) return false;
  if (entersHeldBack == 0) return true;
  --entersHeldBack;
  return false;
}

void FakeClient::pumpWait(std::int32_t milliseconds) {
  log_.add(call("pumpWait", {number(milliseconds)}));
  totalWaitMs_ += milliseconds;
  nowMs_ += milliseconds;
  while (!rightClicksDue_.empty() && rightClicksDue_.front() <= nowMs_) {
    rightClicksDue_.erase(rightClicksDue_.begin());
    handleRightClick();
  }
  if (whileWaiting) whileWaiting(milliseconds);
}

}  // namespace brindel::fakes
