// The edges of what a cycle types and records: every control byte (0x00 to 0x1F and 0x7F) is
// dropped from entrants' names and from the lines typed from the boxes, while the space and
// every byte a GBK character uses are kept, lead and trail bytes alike.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gbk.h"
#include "engine/reception_cycle.h"
#include "support/name_readers.h"
#include "tests/fakes/fake_ports.h"

namespace brindel {
namespace {

using fakes::CallLog;
using fakes::FakeClient;
using fakes::FakeView;

constexpr std::size_t kTypedPrefix = sizeof "typeText(7," - 1;

Text notice(const Text& name) {
  return gbk(u8"通知： [") + name + gbk(u8"] 进入 [大厅]\r\n");
}

bool isControlByte(int byte) {
  return byte < 0x20 || byte == 0x7F;
}

// A character of code page 936 made of the two bytes, if it is one (it survives the way to
// Unicode and back, as names do on their way through the automation objects).
bool isGbkCharacter(unsigned char lead, unsigned char trail) {
  const Text character{static_cast<char>(lead), static_cast<char>(trail)};
  const std::wstring wide = widenGbk(character);
  return wide.size() == 1 && narrowGbk(wide) == character;
}

// Characters that between them use every lead byte (0x81 to 0xFE) and every trail byte (0x40
// to 0x7E and 0x80 to 0xFE) that code page 936 has.
std::vector<Text> everyGbkByteInCharacters() {
  std::vector<Text> characters;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F || !isGbkCharacter(lead, trail)) continue;
      characters.push_back({static_cast<char>(lead), static_cast<char>(trail)});
      break;
    }
  }
  for (int trail = 0x40; trail <= 0xFE; ++trail) {
    if (trail == 0x7F) continue;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      if (!isGbkCharacter(lead, trail)) continue;
      characters.push_back({static_cast<char>(lead), static_cast<char>(trail)});
      break;
    }
  }
  return characters;
}

class CycleTextEdgesTest : public testing::Test {
 protected:
  CycleTextEdgesTest() {
    view.texts[ControlId::编辑框_频道] = "1234";
    view.texts[ControlId::编辑框_频道1] = "200";
  }

  // The texts typed into the client, in order.
  std::vector<Text> typedLines() const {
    std::vector<Text> lines;
    for (const std::string& call : log.only({"typeText"})) {
      lines.push_back(call.substr(kTypedPrefix, call.size() - kTypedPrefix - 1));
    }
    return lines;
  }

  CallLog log;
  FakeView view{log};
  FakeClient client{log};
  ReceptionCycle cycle{view, client, fakes::noticeNames(), [] {},
                       [] {
                         return ClockTime{13, 47, 21};
                       }};
};

// CR and LF end a notice's line, so the client's chat never carries them inside a name, and a
// NUL ends the clipboard text; every other control byte can stand in a name.
TEST_F(CycleTextEdgesTest, EveryControlByteIsDroppedFromNames) {
  Text chat;
  Text expectedHistory;
  for (int byte = 0x01; byte <= 0x7F; ++byte) {
    if (!isControlByte(byte) || byte == '\r' || byte == '\n') continue;
    const Text number = std::to_string(byte);
    chat += notice("n" + number + static_cast<char>(byte) + "x");
    expectedHistory += "n" + number + "x\r\n";
  }
  client.clipboard = chat;
  view.checked.insert(ControlId::选择框_接待语);
  view.texts[ControlId::编辑框_接待内容前] = "<";
  view.texts[ControlId::编辑框_接待内容后] = ">";
  cycle.run();

  EXPECT_EQ(view.texts[ControlId::超级编辑框1], expectedHistory);
  std::vector<Text> expectedLines;
  for (std::size_t start = 0; start < expectedHistory.size();) {
    const std::size_t end = expectedHistory.find("\r\n", start);
    expectedLines.push_back('<' + expectedHistory.substr(start, end - start) + '>');
    start = end + 2;
  }
  EXPECT_EQ(typedLines(), expectedLines);
}

TEST_F(CycleTextEdgesTest, SpacesAndEveryGbkByteStayInNames) {
  const std::vector<Text> characters = everyGbkByteInCharacters();
  ASSERT_GT(characters.size(), 250u);
  // Names of twenty characters, a space in the middle of each.
  std::vector<Text> names;
  for (std::size_t i = 0; i < characters.size(); i += 20) {
    Text name;
    for (std::size_t k = i; k < std::min(characters.size(), i + 20); ++k) {
      if (k == i + 10) name += ' ';
      name += characters[k];
    }
    names.push_back(name);
  }
  Text chat;
  Text expectedHistory;
  std::vector<Text> expectedLines;
  for (const Text& name : names) {
    chat += notice(name);
    expectedHistory += name + "\r\n";
    expectedLines.push_back(name);
  }
  client.clipboard = chat;
  view.checked.insert(ControlId::选择框_接待语);
  cycle.run();

  EXPECT_EQ(view.texts[ControlId::超级编辑框1], expectedHistory);
  EXPECT_EQ(typedLines(), expectedLines);
}

// Every byte from 0x00 to 0xFF in each box that is typed: the greeting's two boxes and the
// four extra lines. The control bytes go, the rest is typed in order.
TEST_F(CycleTextEdgesTest, BoxTextsLoseEveryControlByteAndKeepEveryOtherByte) {
  Text everyByte;
  Text kept;
  for (int byte = 0x00; byte <= 0xFF; ++byte) {
    everyByte += static_cast<char>(byte);
    if (!isControlByte(byte)) kept += static_cast<char>(byte);
  }
  const ControlId boxes[] = {ControlId::编辑框_接待内容1, ControlId::编辑框_接待内容2,
                             ControlId::编辑框_接待内容3, ControlId::编辑框_接待内容4};
  for (ControlId box : boxes) view.texts[box] = everyByte;
  view.texts[ControlId::编辑框_接待内容前] = everyByte;
  view.texts[ControlId::编辑框_接待内容后] = everyByte;
  view.checked = {ControlId::选择框_接待语, ControlId::选择框1, ControlId::选择框2,
                  ControlId::选择框3, ControlId::选择框4};
  client.clipboard = notice("Bo b");
  cycle.run();

  EXPECT_EQ(typedLines(), (std::vector<Text>{kept + "Bo b" + kept, kept, kept, kept, kept}));
  EXPECT_EQ(view.texts[ControlId::超级编辑框1], "Bo b\r\n");
}

// The log's time column: hour, minute and second in that order, none of them alike.
TEST_F(CycleTextEdgesTest, TimeColumnHoldsHourMinuteSecondInOrder) {
  client.clipboard = notice("A");
  cycle.run();
  ASSERT_EQ(view.rows.size(), 1u);
  EXPECT_EQ(view.rows[0][1], "13:47:21");
}

}  // namespace
}  // namespace brindel
