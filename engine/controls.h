#pragma once
// The main window's controls, named as in the window design, in creation order (which is
// also the stacking order and the order Enter searches for a default button).

namespace brindel {

enum class ControlId {
  标签9,
  标签1,
  超级编辑框1,
  选择框_置顶,
  编辑框_频道1,
  标签6,
  标签5,
  标签7,
  标签8,
  标签4,
  标签3,
  标签2,
  选择框_接待语,
  选择框4,
  选择框3,
  选择框2,
  选择框1,
  编辑框_接待内容4,
  编辑框_接待内容3,
  编辑框_接待内容2,
  编辑框_接待内容1,
  编辑框_接待内容后,
  编辑框_接待内容前,
  编辑框_频道,
  超级列表框1,
  按钮2,
  按钮1,
  时钟1,
};

inline constexpr int kControlCount = 28;

// The same controls by what they do, so that code reads without the window design at hand.
namespace controls {
inline constexpr ControlId kStartLabel = ControlId::标签1;        // hidden: another program's start
inline constexpr ControlId kStopLabel = ControlId::标签2;         // "接待语：", also stops
inline constexpr ControlId kHistoryBox = ControlId::超级编辑框1;  // hidden: the greeted names
inline constexpr ControlId kAlwaysOnTopBox = ControlId::选择框_置顶;
inline constexpr ControlId kPeriodBox = ControlId::编辑框_频道1;
inline constexpr ControlId kRoomBox = ControlId::编辑框_频道;
inline constexpr ControlId kGreetingSwitch = ControlId::选择框_接待语;
inline constexpr ControlId kGreetingBeforeBox = ControlId::编辑框_接待内容前;
inline constexpr ControlId kGreetingAfterBox = ControlId::编辑框_接待内容后;
inline constexpr ControlId kLogList = ControlId::超级列表框1;
inline constexpr ControlId kStartButton = ControlId::按钮1;
inline constexpr ControlId kStopButton = ControlId::按钮2;

// The four extra lines: the box that switches each on and the box that holds its text.
struct ExtraLine {
  ControlId switchBox;
  ControlId textBox;
};
inline constexpr ExtraLine kExtraLines[] = {
    {ControlId::选择框1, ControlId::编辑框_接待内容1},
    {ControlId::选择框2, ControlId::编辑框_接待内容2},
    {ControlId::选择框3, ControlId::编辑框_接待内容3},
    {ControlId::选择框4, ControlId::编辑框_接待内容4},
};
}  // namespace controls

// The columns of the log list; column 0 only holds the row.
namespace log_columns {
inline constexpr int kTime = 1;
inline constexpr int kGreeting = 2;
inline constexpr int kState = 3;
inline constexpr int kRoom = 4;
}  // namespace log_columns

}  // namespace brindel
