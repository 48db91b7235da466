// The title's two conversions played on the real game by taps, from saved
// games written as a player would leave them: the earlier edition's balance
// and the key converter, what they pay and when they show again.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/data_paths.h"
#include "economy/balances.h"
#include "platform/display/text_field.h"
#include "platform/storage/record_file.h"
#include "playtest/driver.h"
#include "playtest/temp_saves.h"
#include "shell/economy/coin_collect_clip.h"
#include "shell/economy/convert_popup.h"
#include "shell/economy/key_converter_popup.h"

namespace pelverine::playtest {
namespace {

constexpr std::int64_t kToTitleMs = 7100;
// Long enough for any coin animation at 24 steps a second, and a frame.
constexpr std::int64_t kFlightMs = 28 * 1000 / 24 + 50;

class TitleConversions : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(saves_.path().empty()); }

  // A saved game: past the language screen and the beginner's question,
  // with these keys on top.
  void writeRecord(storage::Map record) const {
    record.set("LangEnter", storage::Value::boolean(true));
    record.set("Begpop_var", storage::Value::boolean(true));
    ASSERT_TRUE(storage::RecordFile(saves_.path(), host::kMainStorageFile).write(record));
  }
  void startToTitle() {
    app::GameOptions options;
    options.paths.saves = saves_.path();
    options.paths.packages = app::packagesBesideProgram("");
    driver_ = std::make_unique<Driver>(std::move(options));
    std::string error;
    ASSERT_TRUE(driver_->start(error)) << error;
    driver_->advance(kToTitleMs);
    ASSERT_EQ(driver_->game().shell().screen(), shell::kTitleLabel);
  }
  void tap(const char* name) {
    std::string error;
    std::ostringstream out;
    ASSERT_TRUE(driver_->run(Command{0, name, Tap{Target{name, 0, 0}}}, out, error)) << error;
  }
  // To level select and back, a new entry of the title.
  void enterTitleAgain() {
    tap("play_mc");
    tap("hme");
    ASSERT_EQ(driver_->game().shell().screen(), shell::kTitleLabel);
  }
  bool shownNow(const char* name) const { return driver_->findShown(name) != nullptr; }
  std::string textOf(const std::string& path) const {
    const auto* field = dynamic_cast<const display::TextField*>(driver_->findShown(path));
    return field != nullptr ? field->text() : "(not shown)";
  }
  storage::Value inFile(const char* key) const {
    const auto record = storage::RecordFile(saves_.path(), host::kMainStorageFile).read();
    const auto map = record ? record->asMap() : std::nullopt;
    return map ? map->get(key) : storage::Value();
  }
  host::MainFields& fields() { return driver_->game().mainStorage().fields(); }

  TempSaves saves_;
  std::unique_ptr<Driver> driver_;
};

// Balances above the daily reward's own opening on the title (300), which
// would come over the ledger.
TEST_F(TitleConversions, AnEarlierBalanceIsConvertedOnceByTheLedgersButton) {
  storage::Map record;
  record.set("tcoin", storage::Value::integer(400));
  writeRecord(record);
  startToTitle();
  ASSERT_TRUE(shownNow(shell::kConvertPopupName));
  const std::string words = std::string("shell_panels/") + shell::kConvertPopupName + "/words/";
  EXPECT_EQ(textOf(words + "txtCoins"), "2000");
  EXPECT_EQ(textOf(words + "prevcoin"), "400");
  EXPECT_EQ(textOf(words + "convertenergy"), "12000");
  EXPECT_FALSE(shownNow(shell::kKeyConverterName));

  tap("convertbtn");
  EXPECT_EQ(fields().totalCoins, 400);  // paid when the coins have flown
  driver_->advance(shell::ConvertPopup::kConvertMs);
  EXPECT_EQ(fields().totalCoins, 14000);
  EXPECT_EQ(textOf(words + "txtCoins"), "14000");
  // A second tap during the wait pays nothing more.
  tap("convertbtn");
  driver_->advance(shell::ConvertPopup::kCloseMs + kFlightMs);
  EXPECT_FALSE(shownNow(shell::kConvertPopupName));
  EXPECT_EQ(fields().totalCoins, 14000);
  EXPECT_TRUE(fields().conversion_done);
  // The conversion writes nothing itself; the next save carries it.
  EXPECT_EQ(inFile("tcoin").asNumber(), 400);

  enterTitleAgain();
  EXPECT_FALSE(shownNow(shell::kConvertPopupName));
  EXPECT_EQ(inFile("tcoin").asNumber(), 14000);
  EXPECT_EQ(inFile("conversion_done").asBool(), true);
}

TEST_F(TitleConversions, TheStartingBalanceOrASettledConversionShowsNoLedger) {
  struct Case {
    std::int32_t tcoin;
    bool settled;
  };
  for (const Case c : {Case{host::kStartingCoins, false}, Case{400, true}}) {
    driver_.reset();  // the game before ends first, with its own last save
    storage::Map record;
    record.set("tcoin", storage::Value::integer(c.tcoin));
    if (c.settled) record.set("conversion_done", storage::Value::boolean(true));
    writeRecord(record);
    startToTitle();
    EXPECT_FALSE(shownNow(shell::kConvertPopupName)) << c.tcoin;
    EXPECT_EQ(fields().totalCoins, c.tcoin);
    EXPECT_TRUE(fields().conversion_done);
    EXPECT_EQ(driver_->game().mainStorage().record().get("conversion_done").asBool(), true);
  }
}

TEST_F(TitleConversions, HeldKeysAreChangedAtFiveCoinsEachAndTheConverterGoesForGood) {
  storage::Map record;
  record.set("tcoin", storage::Value::integer(host::kStartingCoins));
  record.set("NewTotalKeyCount", storage::Value::real(3));
  writeRecord(record);
  startToTitle();
  ASSERT_TRUE(shownNow(shell::kKeyConverterName));
  const std::string words = std::string("shell_panels/") + shell::kKeyConverterName + "/words/";
  EXPECT_EQ(textOf(words + "txtKeys"), "3");
  EXPECT_EQ(textOf(words + "txtCoins"), "2000");

  tap("convert_btn");
  driver_->advance(kFlightMs);
  EXPECT_EQ(fields().totalCoins, 2015);
  EXPECT_EQ(fields().NewTotalKeyCount, 0);
  EXPECT_EQ(textOf(words + "txtCoins"), "2015");
  EXPECT_EQ(textOf(words + "txtKeys"), "0");
  // Another tap while it stays runs the coins again and pays nothing.
  tap("convert_btn");
  driver_->advance(shell::KeyConverterPopup::kCloseMs);
  EXPECT_EQ(fields().totalCoins, 2015);
  EXPECT_FALSE(shownNow(shell::kKeyConverterName));
  // It ends in the one refresh: the title shows the coins, the file has both.
  EXPECT_EQ(textOf("txtCoins"), "2015");
  EXPECT_EQ(inFile("tcoin").asNumber(), 2015);
  EXPECT_EQ(inFile("NewTotalKeyCount").asNumber(), 0);

  enterTitleAgain();
  EXPECT_FALSE(shownNow(shell::kKeyConverterName));
}

TEST_F(TitleConversions, WithBothUpTheLedgerPaysWhatItShowedAndLeavesTheKeysCoinsAlone) {
  storage::Map record;
  record.set("tcoin", storage::Value::integer(400));
  record.set("NewTotalKeyCount", storage::Value::real(3));
  writeRecord(record);
  startToTitle();
  ASSERT_TRUE(shownNow(shell::kConvertPopupName));
  ASSERT_TRUE(shownNow(shell::kKeyConverterName));  // over the ledger
  tap("convert_btn");
  driver_->advance(kFlightMs + shell::KeyConverterPopup::kCloseMs);
  EXPECT_EQ(fields().totalCoins, 415);
  tap("convertbtn");
  driver_->advance(shell::ConvertPopup::kConvertMs + shell::ConvertPopup::kCloseMs + kFlightMs);
  // 400 became 12000 + 2000, as the ledger said; the 15 for the keys stay 15.
  EXPECT_EQ(fields().totalCoins, 14015);
}

}  // namespace
}  // namespace pelverine::playtest
