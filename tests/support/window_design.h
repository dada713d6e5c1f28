#pragma once
// The main window as its design gives it, written out a second time for the tests: what they
// compare the live window with. It is kept apart from the table the program builds its window
// from on purpose, so that a slip in that table fails the tests instead of passing them.

#include <array>
#include <string_view>

#include "engine/controls.h"

namespace brindel::design {

enum class Kind { Label, EditBox, CheckBox, PushButton, ReportList, HistoryBox, Timer };

struct Control {
  ControlId id;
  Kind kind;
  int x, y, width, height;
  std::u8string_view text;  // at start; the room number box is the exception (see below)
  bool enabled = true;
};

inline constexpr std::u8string_view kCaption = u8"Brindel ";
inline constexpr int kWidth = 655;
inline constexpr int kHeight = 485;

// The room number at start is the program's own choice; the design fixes only that it is a
// number of eight digits.
inline constexpr int kRoomNumberDigits = 8;

// In creation order, which is also the stacking order (the first on top).
inline constexpr std::array<Control, 28> kControls{{
    // clang-format off
    {ControlId::标签9,             Kind::Label,      -120, 88,  80,  24,  u8"标签"},
    {ControlId::标签1,             Kind::Label,      -168, 80,  80,  24,  u8"标签"},
    {ControlId::超级编辑框1,       Kind::HistoryBox, -200, 136, 40,  32,  u8""},
    {ControlId::选择框_置顶,       Kind::CheckBox,   400,  305, 80,  24,  u8"置顶"},
    {ControlId::编辑框_频道1,      Kind::EditBox,    208,  305, 80,  20,  u8"200"},
    {ControlId::标签6,             Kind::Label,      153,  303, 48,  24,  u8"周  期："},
    {ControlId::标签5,             Kind::Label,      9,    303, 48,  24,  u8"房间号："},
    {ControlId::标签7,             Kind::Label,      9,    424, 48,  24,  u8"接待04："},
    {ControlId::标签8,             Kind::Label,      9,    399, 48,  24,  u8"接待03："},
    {ControlId::标签4,             Kind::Label,      9,    375, 48,  24,  u8"接待02："},
    {ControlId::标签3,             Kind::Label,      9,    351, 48,  24,  u8"接待01："},
    {ControlId::标签2,             Kind::Label,      9,    326, 48,  24,  u8"接待语："},
    {ControlId::选择框_接待语,     Kind::CheckBox,   400,  328, 50,  24,  u8"选择"},
    {ControlId::选择框4,           Kind::CheckBox,   400,  425, 50,  24,  u8"选择"},
    {ControlId::选择框3,           Kind::CheckBox,   400,  401, 50,  24,  u8"选择"},
    {ControlId::选择框2,           Kind::CheckBox,   400,  376, 50,  24,  u8"选择"},
    {ControlId::选择框1,           Kind::CheckBox,   401,  352, 50,  24,  u8"选择"},
    {ControlId::编辑框_接待内容4,  Kind::EditBox,    64,   426, 328, 20,  u8"没什么事滚犊子"},
    {ControlId::编辑框_接待内容3,  Kind::EditBox,    64,   402, 328, 20,  u8"找人请打3"},
    {ControlId::编辑框_接待内容2,  Kind::EditBox,    64,   378, 328, 20,  u8"商家请打2"},
    {ControlId::编辑框_接待内容1,  Kind::EditBox,    64,   354, 328, 20,  u8"兼职请打1"},
    {ControlId::编辑框_接待内容后, Kind::EditBox,    152,  329, 240, 20,  u8"】用户光临本频道"},
    {ControlId::编辑框_接待内容前, Kind::EditBox,    64,   329, 80,  20,  u8"欢迎【"},
    {ControlId::编辑框_频道,       Kind::EditBox,    64,   305, 80,  20,  u8""},
    {ControlId::超级列表框1,       Kind::ReportList, 8,    8,   629, 296, u8""},
    {ControlId::按钮2,             Kind::PushButton, 459,  391, 161, 50,  u8"停止接待", false},
    {ControlId::按钮1,             Kind::PushButton, 459,  334, 161, 50,  u8"开始接待"},
    {ControlId::时钟1,             Kind::Timer,      0,    0,   0,   0,   u8""},
    // clang-format on
}};

constexpr const Control& control(ControlId id) {
  for (const Control& row : kControls) {
    if (row.id == id) return row;
  }
  return kControls.back();  // not reached: every name has its row
}

struct Column {
  std::u8string_view title;
  int width;
};

inline constexpr std::array<Column, 5> kLogColumns{{
    {u8"", 0},
    {u8"时间", 100},
    {u8"日志", 350},
    {u8"接待", 60},
    {u8"频道", 100},
}};

}  // namespace brindel::design
