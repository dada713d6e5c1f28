// The simulated client of either kind, driven as Brindel drives it: windows of its kind, GBK
// characters posted through the ANSI call arriving as its kind gets them, and its copy in the
// clipboard format of its kind, characters that GBK lacks kept by the Unicode client alone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <fstream>

#include "automation/keyboard_input.h"
#include "base/scoped_win.h"
#include "engine/client_contract.h"
#include "engine/gbk.h"

#include "support/desk.h"
#include "support/e2e_fixture.h"

namespace brindel::e2e {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr DWORD kClientTimeoutMs = 20000;

struct ClientKind {
  const char* name;
  std::vector<std::string> options;
  bool unicodeWindows;
  // "char" entries for 你好 posted as its GBK bytes C4 E3 BA C3.
  std::vector<std::string> postedCharacters;
  UINT copyFormat;
  std::u8string_view copied;  // the chat as its copy holds it
};

const ClientKind kKinds[] = {
    {"Unicode",
     {},
     true,
     {"c4e3", "bac3"},
     CF_UNICODETEXT,
     u8"通知： [小猫🐱] 进入 [猫窝]\r\n猫说：喵🐱\r\n"},
    {"Ansi",
     ansiClient({}),
     false,
     {"c4", "e3", "ba", "c3"},
     CF_TEXT,
     u8"通知： [小猫?] 进入 [猫窝]\r\n猫说：喵?\r\n"},
};

void PrintTo(const ClientKind& kind, std::ostream* out) {
  *out << kind.name;
}

// The clipboard's text in the format (CF_TEXT read as GBK), as UTF-8.
std::string clipboardUtf8(UINT format) {
  ScopedClipboard clipboard;
  HANDLE data = clipboard.isOpen() ? GetClipboardData(format) : nullptr;
  ScopedGlobalLock locked(static_cast<HGLOBAL>(data));
  if (locked.data() == nullptr) return {};
  if (format == CF_UNICODETEXT) {
    const auto* units = static_cast<const wchar_t*>(locked.data());
    return utf8Of(std::wstring(units, wcsnlen(units, locked.size() / sizeof(wchar_t))));
  }
  const auto* bytes = static_cast<const char*>(locked.data());
  return utf8Of(widenGbk(Text(bytes, strnlen(bytes, locked.size()))));
}

LPARAM pointParameter(ClientPoint point) {
  return MAKELPARAM(point.x, point.y);
}

class SimClientTest : public EndToEndTest, public ::testing::WithParamInterface<ClientKind> {
 protected:
  std::vector<std::string> ofTheKind(std::vector<std::string> options) const {
    options.insert(options.begin(), GetParam().options.begin(), GetParam().options.end());
    return options;
  }

  // A scenario file (UTF-8) of the one line, for the client to read.
  std::string scenarioFile(std::u8string_view line) const {
    const std::string path =
        windowsPath(std::string(E2E_WORK_DIR) + "/sim_client." + GetParam().name + ".txt");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << utf8(line) << '\n';
    return path;
  }
};

TEST_P(SimClientTest, MakesItsChannelWindowAndMenuOfItsKindWithTheirTitles) {
  SimClientProgram client(room_, ofTheKind({"--channel", gbk(u8"猫窝")}));
  HWND channel = client.waitForWindow();
  ASSERT_TRUE(channel);
  const std::vector<HWND> menus = topWindowsOf(client.process().id(), client::kMenuClass);
  ASSERT_EQ(menus.size(), 1u);

  EXPECT_EQ(IsWindowUnicode(channel) != FALSE, GetParam().unicodeWindows);
  EXPECT_EQ(IsWindowUnicode(menus.front()) != FALSE, GetParam().unicodeWindows);
  if (!GetParam().unicodeWindows && GetACP() != 936) {
    GTEST_SKIP() << "an ANSI window's title is text of the system code page, Chinese under 936";
  }
  EXPECT_THAT(windowText(channel), AllOf(HasSubstr(gbk(u8"猫窝")), HasSubstr(room_)));
  EXPECT_EQ(windowText(menus.front()), gbk(u8"菜单"));
}

// Brindel types into the client through the ANSI call, GBK byte by byte.
TEST_P(SimClientTest, TakesGbkBytesPostedThroughTheAnsiCallAsTheCharactersTheyAre) {
  if (GetACP() != 936) GTEST_SKIP() << "the ANSI call reads posted bytes in the system code page";
  SimClientProgram client(room_, ofTheKind({}));
  HWND channel = client.waitForWindow();
  ASSERT_TRUE(channel);
  PostMessageW(channel, WM_LBUTTONDOWN, 0, pointParameter(client::kChatInputPoint));
  for (const char byte : gbk(u8"你好")) {
    PostMessageA(channel, WM_CHAR, static_cast<unsigned char>(byte), 0);
  }
  ASSERT_TRUE(bringForward(channel, kClientTimeoutMs));
  pressKey(VK_RETURN);

  ASSERT_TRUE(client.waitFor("sent", 1, kClientTimeoutMs));
  EXPECT_EQ(client.textsOf("char"), GetParam().postedCharacters);
  EXPECT_THAT(client.typedLines(), ElementsAre(gbk(u8"你好")));
  EXPECT_THAT(client.textsOf("sent"), ElementsAre(utf8(u8"你好")));
}

// A notice given as UTF-8 on the command line, a chat line from a scenario file, both with an
// emoji in them.
TEST_P(SimClientTest, CopiesItsChatInTheClipboardFormatOfItsKind) {
  std::vector<std::string> options = utf8NoticesAt(0, {u8"小猫🐱"});
  options.insert(options.end(),
                 {"--channel", gbk(u8"猫窝"), "--scenario", scenarioFile(u8"0 say 猫说：喵🐱")});
  SimClientProgram client(room_, ofTheKind(options));
  HWND channel = client.waitForWindow();
  ASSERT_TRUE(channel);
  ASSERT_TRUE(client.waitFor("say", 1, kClientTimeoutMs));
  HWND menu = topWindowsOf(client.process().id(), client::kMenuClass).front();

  // The menu's two picks, then Ctrl+C with the client in front.
  const client::MenuLayout& layout = client::kMenuLayouts[0];
  for (const ClientPoint pick : {layout.firstPick, layout.secondPick}) {
    PostMessageW(channel, WM_RBUTTONUP, 0, pointParameter(client::kChatMenuPoint));
    PostMessageW(menu, WM_LBUTTONDOWN, 0, pointParameter(pick));
  }
  ASSERT_TRUE(client.waitFor("menu", 2, kClientTimeoutMs));
  ASSERT_TRUE(bringForward(channel, kClientTimeoutMs));
  pressChord(client::kCopyKey, client::kControlKey);

  ASSERT_TRUE(client.waitFor("copy", 1, kClientTimeoutMs));
  EXPECT_EQ(clipboardUtf8(GetParam().copyFormat), utf8(GetParam().copied));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SimClientTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brindel::e2e
