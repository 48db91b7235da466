// The title's two conversions played on the real game by taps, from saved
// games written as a player would leave them: the earlier edition's balance
// and the key converter, what they pay and when they show again.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "economy/balances.h"
#include "platform/display/text_field.h"
#include "platform/storage/record_file.h"
#include "playtest/game_fixture.h"
#include "shell/economy/convert_popup.h"
#include "shell/economy/key_converter_popup.h"
#include "shell/panels/coin_collect_clip.h"

namespace pelverine::playtest {
namespace {

// Long enough for any coin animation at 24 steps a second, and a frame.
constexpr std::int64_t kFlightMs = 28 * 1000 / 24 + 50;

class TitleConversions : public GameFixture {
 protected:
  void SetUp() override { ASSERT_FALSE(saves.path().empty()); }

  // A saved game: past the language screen and the beginner's question,
  // with these keys on top.
  void writeRecord(storage::Map record) const {
    record.set("LangEnter", storage::Value::boolean(true));
    record.set("Begpop_var", storage::Value::boolean(true));
    ASSERT_TRUE(storage::RecordFile(saves.path(), host::kMainStorageFile).write(record));
  }
  void startToTitle() {
    ASSERT_NO_FATAL_FAILURE(start(options()));
    driver->advance(kToTitleMs);
    ASSERT_EQ(driver->game().shell().screen(), shell::kTitleLabel);
  }
  // To level select and back, a new entry of the title.
  void enterTitleAgain() {
    tap("play_mc");
    tap("hme");
    ASSERT_EQ(driver->game().shell().screen(), shell::kTitleLabel);
  }
  std::string textOf(const std::string& path) const {
    const auto* field = dynamic_cast<const display::TextField*>(driver->findShown(path));
    return field != nullptr ? field->text() : "(not shown)";
  }
  host::MainFields& fields() { return driver->game().mainStorage().fields(); }
};

// Balances above the daily reward's own opening on the title (300), which
// would come over the ledger.
TEST_F(TitleConversions, AnEarlierBalanceIsConvertedOnceByTheLedgersButton) {
  storage::Map record;
  record.set("tcoin", storage::Value::integer(400));
  writeRecord(record);
  startToTitle();
  ASSERT_TRUE(shown(shell::kConvertPopupName));
  const std::string words = std::string("shell_panels/") + shell::kConvertPopupName + "/words/";
  EXPECT_EQ(textOf(words + "txtCoins"), "2000");
  EXPECT_EQ(textOf(words + "prevcoin"), "400");
  EXPECT_EQ(textOf(words + "convertenergy"), "12000");
  EXPECT_FALSE(shown(shell::kKeyConverterName));

  tap("convertbtn");
  EXPECT_EQ(fields().totalCoins, 400);  // paid when the coins have flown
  driver->advance(shell::ConvertPopup::kConvertMs);
  EXPECT_EQ(fields().totalCoins, 14000);
  EXPECT_EQ(textOf(words + "txtCoins"), "14000");
  // A second tap during the wait pays nothing more.
  tap("convertbtn");
  driver->advance(shell::ConvertPopup::kCloseMs + kFlightMs);
  EXPECT_FALSE(shown(shell::kConvertPopupName));
  EXPECT_EQ(fields().totalCoins, 14000);
  EXPECT_TRUE(fields().conversion_done);
  // The conversion writes nothing itself; the next save carries it.
  EXPECT_EQ(inFile("tcoin").asNumber(), 400);

  enterTitleAgain();
  EXPECT_FALSE(shown(shell::kConvertPopupName));
  EXPECT_EQ(inFile("tcoin").asNumber(), 14000);
  EXPECT_EQ(inFile("conversion_done").asBool(), true);
}

TEST_F(TitleConversions, TheStartingBalanceOrASettledConversionShowsNoLedger) {
  struct Case {
    std::int32_t tcoin;
    bool settled;
  };
  for (const Case c : {Case{host::kStartingCoins, false}, Case{400, true}}) {
    driver.reset();  // the game before ends first, with its own last save
    storage::Map record;
    record.set("tcoin", storage::Value::integer(c.tcoin));
    if (c.settled) record.set("conversion_done", storage::Value::boolean(true));
    writeRecord(record);
    startToTitle();
    EXPECT_FALSE(shown(shell::kConvertPopupName)) << c.tcoin;
    EXPECT_EQ(fields().totalCoins, c.tcoin);
    EXPECT_TRUE(fields().conversion_done);
    EXPECT_EQ(driver->game().mainStorage().record().get("conversion_done").asBool(), true);
  }
}

TEST_F(TitleConversions, HeldKeysAreChangedAtFiveCoinsEachAndTheConverterGoesForGood) {
  storage::Map record;
  record.set("tcoin", storage::Value::integer(host::kStartingCoins));
  record.set("NewTotalKeyCount", storage::Value::real(3));
  writeRecord(record);
  startToTitle();
  ASSERT_TRUE(shown(shell::kKeyConverterName));
  const std::string words = std::string("shell_panels/") + shell::kKeyConverterName + "/words/";
  EXPECT_EQ(textOf(words + "txtKeys"), "3");
  EXPECT_EQ(textOf(words + "txtCoins"), "2000");

  tap("convert_btn");
  driver->advance(kFlightMs);
  EXPECT_EQ(fields().totalCoins, 2015);
  EXPECT_EQ(fields().NewTotalKeyCount, 0);
  EXPECT_EQ(textOf(words + "txtCoins"), "2015");
  EXPECT_EQ(textOf(words + "txtKeys"), "0");
  // Another tap while it stays runs the coins again and pays nothing.
  tap("convert_btn");
  driver->advance(shell::KeyConverterPopup::kCloseMs);
  EXPECT_EQ(fields().totalCoins, 2015);
  EXPECT_FALSE(shown(shell::kKeyConverterName));
  // It ends in the one refresh: the title shows the coins, the file has both.
  EXPECT_EQ(textOf("txtCoins"), "2015");
  EXPECT_EQ(inFile("tcoin").asNumber(), 2015);
  EXPECT_EQ(inFile("NewTotalKeyCount").asNumber(), 0);

  enterTitleAgain();
  EXPECT_FALSE(shown(shell::kKeyConverterName));
}

TEST_F(TitleConversions, WithBothUpTheLedgerPaysWhatItShowedAndLeavesTheKeysCoinsAlone) {
  storage::Map record;
  record.set("tcoin", storage::Value::integer(400));
  record.set("NewTotalKeyCount", storage::Value::real(3));
  writeRecord(record);
  startToTitle();
  ASSERT_TRUE(shown(shell::kConvertPopupName));
  ASSERT_TRUE(shown(shell::kKeyConverterName));  // over the ledger
  tap("convert_btn");
  driver->advance(kFlightMs + shell::KeyConverterPopup::kCloseMs);
  EXPECT_EQ(fields().totalCoins, 415);
  tap("convertbtn");
  driver->advance(shell::ConvertPopup::kConvertMs + shell::ConvertPopup::kCloseMs + kFlightMs);
  // 400 became 12000 + 2000, as the ledger said; the 15 for the keys stay 15.
  EXPECT_EQ(fields().totalCoins, 14015);
}

}  // namespace
}  // namespace pelverine::playtest
