// The live main window against its design, written out in tests/support/window_design.h: the
// window's frame, every control found by its place in the stacking order (not through the
// program's own table), and the styles that each kind of control shares, read back from the
// windows themselves.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gbk.h"
#include "support/window_fixture.h"
#include "tests/support/window_design.h"

namespace brindel::ui_tests {
namespace {

using design::Kind;
using WindowDesign = MainWindowTest;

std::string nameOf(ControlId id) {
  const design::Control& row = design::control(id);
  return "row at (" + std::to_string(row.x) + ", " + std::to_string(row.y) + ")";
}

std::vector<HWND> childrenInStackingOrder(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

std::vector<design::Control> windowedControls() {
  std::vector<design::Control> rows;
  for (const design::Control& row : design::kControls) {
    if (row.kind != Kind::Timer) rows.push_back(row);
  }
  return rows;
}

DWORD exStyleOf(HWND window) {
  return static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE));
}

bool isDigits(const Text& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == Text::npos;
}

TEST_F(WindowDesign, FrameCaptionSizeAndPlace) {
  HWND main = window.handle();
  EXPECT_EQ(windowText(main), gbk(design::kCaption));
  EXPECT_EQ(windowText(main), "Brindel ");  // the trailing space is part of the caption
  RECT box;
  GetWindowRect(main, &box);
  EXPECT_EQ(box.right - box.left, design::kWidth);
  EXPECT_EQ(box.bottom - box.top, design::kHeight);
  EXPECT_EQ(box.left, (GetSystemMetrics(SM_CXSCREEN) - design::kWidth) / 2);
  EXPECT_EQ(box.top, (GetSystemMetrics(SM_CYSCREEN) - design::kHeight) / 2);

  const DWORD style = styleOf(main);
  EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & WS_CHILD);
  // A task-bar button: an unowned window that is no tool window. Not topmost at start.
  EXPECT_EQ(GetWindow(main, GW_OWNER), nullptr);
  EXPECT_FALSE(exStyleOf(main) & WS_EX_TOOLWINDOW);
  EXPECT_FALSE(exStyleOf(main) & WS_EX_TOPMOST);
  EXPECT_EQ(GetClassLongPtrA(main, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
}

// Each child in stacking order is the design's next row: its name, class, place, size, text,
// visibility and enabled state. The room number's default is the program's own, eight digits.
TEST_F(WindowDesign, EveryControlInStackingOrderIsTheDesignsRow) {
  const std::vector<HWND> children = childrenInStackingOrder(window.handle());
  const std::vector<design::Control> rows = windowedControls();
  ASSERT_EQ(rows.size(), 27u);
  ASSERT_EQ(children.size(), rows.size());
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const design::Control& row = rows[index];
    HWND child = children[index];
    SCOPED_TRACE(std::to_string(index + 1) + ": " + nameOf(row.id));
    EXPECT_EQ(window.control(row.id), child) << "the name leads to another window";
    const RECT box = placeInParent(child);
    EXPECT_EQ(box.left, row.x);
    EXPECT_EQ(box.top, row.y);
    EXPECT_EQ(box.right - box.left, row.width);
    EXPECT_EQ(box.bottom - box.top, row.height);
    if (row.id == ControlId::编辑框_频道) {
      const Text room = windowText(child);
      EXPECT_EQ(room.size(), static_cast<std::size_t>(design::kRoomNumberDigits));
      EXPECT_TRUE(isDigits(room)) << room;
    } else if (row.kind != Kind::ReportList) {
      EXPECT_EQ(windowText(child), gbk(row.text));
    }
    EXPECT_EQ(IsWindowEnabled(child) != FALSE, row.enabled);
    EXPECT_EQ(IsWindowVisible(child) != FALSE, row.kind != Kind::HistoryBox);
    const std::string className = classOf(child);
    switch (row.kind) {
      case Kind::EditBox:
      case Kind::HistoryBox:
        EXPECT_STRCASEEQ(className.c_str(), "Edit");
        break;
      case Kind::CheckBox:
      case Kind::PushButton:
        EXPECT_STRCASEEQ(className.c_str(), "Button");
        break;
      case Kind::ReportList:
        EXPECT_STRCASEEQ(className.c_str(), WC_LISTVIEWA);
        break;
      case Kind::Label:
        EXPECT_STRNE(className.c_str(), "Edit");
        EXPECT_STRNE(className.c_str(), "Button");
        break;
      case Kind::Timer:
        break;
    }
  }
}

TEST_F(WindowDesign, LogListHasTheFiveColumnsOfTheDesign) {
  HWND list = window.control(ControlId::超级列表框1);
  ASSERT_EQ(placeInParent(list).left, design::control(ControlId::超级列表框1).x);
  const auto header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  ASSERT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0),
            static_cast<LRESULT>(design::kLogColumns.size()));
  for (std::size_t index = 0; index < design::kLogColumns.size(); ++index) {
    const auto column = listColumn(list, static_cast<int>(index));
    ASSERT_TRUE(column) << index;
    EXPECT_EQ(column->title, gbk(design::kLogColumns[index].title)) << index;
    EXPECT_EQ(column->width, design::kLogColumns[index].width) << index;
    EXPECT_EQ(column->format & (LVCFMT_JUSTIFYMASK | LVCFMT_IMAGE), LVCFMT_LEFT) << index;
  }
  EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

// The style bits that every control of a kind has and those it must not have.
struct KindStyle {
  Kind kind;
  DWORD required;
  DWORD forbidden;
  DWORD requiredEx;
  DWORD forbiddenEx;
};

constexpr DWORD kEditForbidden = ES_MULTILINE | ES_READONLY | ES_PASSWORD | ES_UPPERCASE |
                                 ES_LOWERCASE | ES_NUMBER | ES_NOHIDESEL | ES_CENTER | ES_RIGHT;

const KindStyle kKindStyles[] = {
    // Labels: static text on one line, left, centred vertically, with clicks notified.
    {Kind::Label, SS_CENTERIMAGE | SS_NOTIFY,
     WS_TABSTOP | WS_BORDER | SS_SUNKEN | SS_TYPEMASK | SS_ENDELLIPSIS | SS_PATHELLIPSIS, 0,
     WS_EX_CLIENTEDGE | WS_EX_STATICEDGE},
    {Kind::EditBox, WS_TABSTOP | ES_AUTOHSCROLL, kEditForbidden | WS_BORDER, WS_EX_CLIENTEDGE, 0},
    {Kind::CheckBox, WS_TABSTOP | BS_MULTILINE, BS_LEFTTEXT | BS_PUSHLIKE | BS_FLAT, 0, 0},
    {Kind::PushButton, WS_TABSTOP, BS_FLAT | BS_MULTILINE, 0, 0},
    {Kind::ReportList, WS_TABSTOP | LVS_SINGLESEL,
     LVS_NOSORTHEADER | LVS_SORTASCENDING | LVS_SORTDESCENDING | LVS_EDITLABELS |
         LVS_NOCOLUMNHEADER | LVS_SHAREIMAGELISTS,
     WS_EX_CLIENTEDGE, 0},
    // The history: several lines that wrap (no sideways scrolling), a vertical scroll bar,
    // writable, never shown.
    {Kind::HistoryBox, ES_MULTILINE | WS_VSCROLL,
     ES_AUTOHSCROLL | WS_HSCROLL | ES_READONLY | ES_PASSWORD | WS_VISIBLE, 0, 0},
};

TEST_F(WindowDesign, EachKindHasItsStyles) {
  for (const KindStyle& kind : kKindStyles) {
    int seen = 0;
    for (const design::Control& row : design::kControls) {
      if (row.kind != kind.kind) continue;
      ++seen;
      SCOPED_TRACE(nameOf(row.id));
      HWND child = window.control(row.id);
      ASSERT_NE(child, nullptr);
      const DWORD style = styleOf(child);
      const DWORD ex = exStyleOf(child);
      EXPECT_EQ(style & kind.required, kind.required) << std::hex << style;
      EXPECT_EQ(style & kind.forbidden, 0u) << std::hex << style;
      EXPECT_EQ(ex & kind.requiredEx, kind.requiredEx) << std::hex << ex;
      EXPECT_EQ(ex & kind.forbiddenEx, 0u) << std::hex << ex;
      if (kind.kind == Kind::EditBox || kind.kind == Kind::HistoryBox) {
        EXPECT_GE(static_cast<DWORD>(SendMessageA(child, EM_GETLIMITTEXT, 0, 0)), 0x7FFFFFFEu);
      }
    }
    EXPECT_GT(seen, 0);
  }
}

TEST_F(WindowDesign, LabelsTakeDoubleClicksAndShowBlackOnButtonFace) {
  for (const design::Control& row : design::kControls) {
    if (row.kind != Kind::Label) continue;
    SCOPED_TRACE(nameOf(row.id));
    HWND label = window.control(row.id);
    EXPECT_TRUE(GetClassLongPtrA(label, GCL_STYLE) & CS_DBLCLKS);
    HDC dc = GetDC(label);
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(window.handle(), WM_CTLCOLORSTATIC,
                                                             reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(label)));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    LOGBRUSH fill{};
    ASSERT_NE(brush, nullptr);
    GetObjectA(brush, sizeof fill, &fill);
    EXPECT_EQ(fill.lbColor, GetSysColor(COLOR_BTNFACE));
    ReleaseDC(label, dc);
  }
}

TEST_F(WindowDesign, EditBoxesShowBlackOnWhite) {
  for (const design::Control& row : design::kControls) {
    if (row.kind != Kind::EditBox) continue;
    SCOPED_TRACE(nameOf(row.id));
    HWND box = window.control(row.id);
    HDC dc = GetDC(box);
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(window.handle(), WM_CTLCOLOREDIT,
                                                             reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(box)));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    LOGBRUSH fill{};
    ASSERT_NE(brush, nullptr);
    GetObjectA(brush, sizeof fill, &fill);
    EXPECT_EQ(fill.lbColor, RGB(255, 255, 255));
    ReleaseDC(box, dc);
  }
}

TEST_F(WindowDesign, CheckBoxesAreTwoStateSelfTogglingUntickedAndTextOnTheRight) {
  int seen = 0;
  for (const design::Control& row : design::kControls) {
    if (row.kind != Kind::CheckBox) continue;
    ++seen;
    SCOPED_TRACE(nameOf(row.id));
    const DWORD style = styleOf(window.control(row.id));
    EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_AUTOCHECKBOX));
    const DWORD across = style & BS_CENTER;  // 0 is the check box's own default: left
    EXPECT_TRUE(across == 0 || across == BS_LEFT) << std::hex << style;
    const DWORD upright = style & BS_VCENTER;  // 0 is the default: centred
    EXPECT_TRUE(upright == 0 || upright == BS_VCENTER) << std::hex << style;
    EXPECT_EQ(SendMessageA(window.control(row.id), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  }
  EXPECT_EQ(seen, 6);
}

TEST_F(WindowDesign, PushButtonsAreDefaultButtonsInBoldKaitiCentredBothWays) {
  int seen = 0;
  for (const design::Control& row : design::kControls) {
    if (row.kind != Kind::PushButton) continue;
    ++seen;
    SCOPED_TRACE(nameOf(row.id));
    HWND button = window.control(row.id);
    const DWORD style = styleOf(button);
    EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
    const DWORD across = style & BS_CENTER;
    EXPECT_TRUE(across == 0 || across == BS_CENTER) << std::hex << style;
    const DWORD upright = style & BS_VCENTER;
    EXPECT_TRUE(upright == 0 || upright == BS_VCENTER) << std::hex << style;
    const auto font = reinterpret_cast<HFONT>(SendMessageA(button, WM_GETFONT, 0, 0));
    LOGFONTW face{};
    ASSERT_EQ(GetObjectW(font, sizeof face, &face), static_cast<int>(sizeof face));
    EXPECT_EQ(narrowGbk(face.lfFaceName), gbk(u8"楷体"));
    EXPECT_EQ(face.lfHeight, -16);
    EXPECT_EQ(face.lfWidth, 0);
    EXPECT_EQ(face.lfWeight, 700);
    EXPECT_EQ(face.lfItalic, 0);
    EXPECT_EQ(face.lfUnderline, 0);
    EXPECT_EQ(face.lfStrikeOut, 0);
    EXPECT_EQ(face.lfCharSet, 134);
    EXPECT_EQ(face.lfOutPrecision, 3);
    EXPECT_EQ(face.lfClipPrecision, 2);
    EXPECT_EQ(face.lfQuality, 1);
    EXPECT_EQ(face.lfPitchAndFamily, 0x31);
  }
  EXPECT_EQ(seen, 2);
}

TEST_F(WindowDesign, EveryOtherControlUsesTheDefaultGuiFont) {
  const auto guiFont = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  for (const design::Control& row : design::kControls) {
    if (row.kind == Kind::Timer || row.kind == Kind::PushButton) continue;
    EXPECT_EQ(SendMessageA(window.control(row.id), WM_GETFONT, 0, 0), static_cast<LRESULT>(guiFont))
        << nameOf(row.id);
  }
}

TEST_F(WindowDesign, ReportListSelectsWholeSingleRowsWithGridLinesAndNoExtras) {
  HWND list = window.control(ControlId::超级列表框1);
  EXPECT_EQ(styleOf(list) & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
  const auto extended = static_cast<DWORD>(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
  EXPECT_TRUE(extended & LVS_EX_GRIDLINES);
  EXPECT_TRUE(extended & LVS_EX_FULLROWSELECT);
  EXPECT_FALSE(extended & (LVS_EX_CHECKBOXES | LVS_EX_TRACKSELECT | LVS_EX_ONECLICKACTIVATE |
                           LVS_EX_TWOCLICKACTIVATE | LVS_EX_SUBITEMIMAGES));
  for (int imageList : {LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE}) {
    EXPECT_EQ(SendMessageA(list, LVM_GETIMAGELIST, imageList, 0), 0) << imageList;
  }
  // The list's default text colour is the system's window text, black.
  const auto textColour = static_cast<COLORREF>(SendMessageA(list, LVM_GETTEXTCOLOR, 0, 0));
  EXPECT_EQ(textColour == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : textColour, RGB(0, 0, 0));
  EXPECT_EQ(static_cast<COLORREF>(SendMessageA(list, LVM_GETBKCOLOR, 0, 0)), RGB(255, 255, 255));
}

TEST_F(WindowDesign, HistoryBoxStandsOutsideTheClientArea) {
  HWND history = window.control(ControlId::超级编辑框1);
  const RECT box = placeInParent(history);
  RECT client;
  GetClientRect(window.handle(), &client);
  RECT overlap;
  EXPECT_FALSE(IntersectRect(&overlap, &box, &client));
  EXPECT_FALSE(IsWindowVisible(history));
  EXPECT_EQ(windowText(history), "");
}

}  // namespace
}  // namespace brindel::ui_tests
