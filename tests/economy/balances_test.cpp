// The balances' range, their restore from the main record, and the order
// and conditions of the one refresh, over a real record in a scratch folder.
#include "economy/balances.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/storage/record_file.h"

namespace pelverine::economy {
namespace {

constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();

// The real file system, counting the files it opens for writing.
class CountingFileSystem final : public files::FileSystem {
 public:
  // Each attempt counts, even one that fails. Opening a directory goes through another method and
  // is not counted, so one save of the record adds exactly one.
  int openForWriting(const char* path) override {
    ++writes;
    return real().openForWriting(path);
  }
  ssize_t write(int fd, const std::uint8_t* bytes, std::size_t count) override {
    return real().write(fd, bytes, count);
  }
  int sync(int fd) override { return real().sync(fd); }
  int close(int fd) override { return real().close(fd); }
  int rename(const char* from, const char* to) override { return real().rename(from, to); }
  int link(const char* existing, const char* added) override {
    return real().link(existing, added);
  }
  int unlink(const char* path) override { return real().unlink(path); }
  int openDirectory(const char* path) override { return real().openDirectory(path); }
  int writes = 0;

 private:
  static files::FileSystem& real() { return files::systemFileSystem(); }
};

// A fresh scratch folder for each use, removed with all its contents at the end of the scope, so
// no case sees another's record.
struct Folder {
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "balances-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a string it may change; the path is
    // taken only on success.
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~Folder() {
    // The error code keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

// Coins stop at both ends of the 32-bit range instead of wrapping round. The amount added is 64
// bits wide, and in the last case -5 plus the smallest such number would not fit even there, so
// holding only the finished sum in range would come too late.
TEST(Balances, EveryStoreOfCoinsAndTheConversionStopAtTheEndsOfTheRange) {
  struct Case {
    const char* what;
    std::int32_t start;
    std::int64_t added;
    std::int32_t balance;
  };
  for (const Case c : {Case{"an ordinary grant", 2000, 150, 2150},
                       Case{"a grant past the top", kMost - 10, 150, kMost},
                       Case{"a huge referral value", 5, std::int64_t{1} << 40, kMost},
                       Case{"a spend", 100, -30, 70},
                       Case{"a take past the bottom", -5, std::numeric_limits<std::int64_t>::min(),
                            std::numeric_limits<std::int32_t>::min()}}) {
    Folder folder;
    host::MainStorage main(folder.path);
    Balances balances(main);
    // The balance is set straight in the fields, so the starting value does not pass through the
    // addition being tested.
    main.fields().totalCoins = c.start;
    balances.addCoins(c.added);
    EXPECT_EQ(balances.coins(), c.balance) << c.what;
  }
  // The earlier edition's conversion: 50 carried over become 3500; a huge
  // balance stops at the top.
  Folder folder;
  host::MainStorage main(folder.path);
  Balances balances(main);
  main.fields().totalCoins = 50;
  ASSERT_TRUE(balances.conversionDue());
  balances.convertEarlierBalance(50);
  EXPECT_EQ(balances.coins(), 3500);
  EXPECT_FALSE(balances.conversionDue());
  main.fields().totalCoins = kMost - 1;
  // The conversion itself does not look at the done flag: this second call still changes the
  // balance. Whoever calls it has to ask conversionDue first.
  balances.convertEarlierBalance(kMost - 1);
  EXPECT_EQ(balances.coins(), kMost);
  EXPECT_TRUE(main.fields().conversion_done);
  // Keys stop at zero, whereas coins may go below it.
  balances.addKeys(-4);
  EXPECT_EQ(balances.keys(), 0);
  // A spend count that a damaged record left at the top stays there.
  main.fields().SpentCount.set(3, storage::Value::integer(kMost - 10));
  balances.CalculateCoinsSpent(3, 100);
  EXPECT_EQ(balances.helpSpent(3), kMost);
}

TEST(Balances, ARestoredBalanceIsHeldInRangeAndANegativeOneCountsAsNone) {
  struct Case {
    const char* what;
    storage::Value tcoin;  // none: the key is left out
    storage::Value keys;
    std::int32_t coins;
    double restoredKeys;
  };
  const storage::Value none;
  // A real past the range is held at the top, and 99.9 loses its fraction and becomes 99. In the
  // last case the keys are there but the coin balance is not, and the 5 keys are not restored
  // either: without a coin balance the starting values stand.
  for (const Case& c :
       {Case{"an ordinary record", storage::Value::integer(730), storage::Value::real(3), 730, 3},
        Case{"a negative balance", storage::Value::integer(-3), storage::Value::real(-2), 0, 0},
        Case{"a balance past the range", storage::Value::real(1e12), storage::Value::real(2), kMost,
             2},
        Case{"a fraction", storage::Value::real(99.9), none, 99, 0},
        Case{"no balance at all", none, storage::Value::real(5), host::kStartingCoins, 0}}) {
    Folder folder;
    storage::Map record;
    if (!c.tcoin.isNull()) record.set("tcoin", c.tcoin);
    if (!c.keys.isNull()) record.set("NewTotalKeyCount", c.keys);
    // The file has to exist before the storage is built, because the constructor is what reads it.
    storage::RecordFile(folder.path, host::kMainStorageFile).write(storage::Value(record));
    host::MainStorage main(folder.path);
    EXPECT_EQ(main.fields().totalCoins, c.coins) << c.what;
    EXPECT_EQ(main.fields().NewTotalKeyCount, c.restoredKeys) << c.what;
    // A cloud copy goes through the same restore.
    Folder other;
    // A separate empty folder makes sure these values come from the record handed in and not from
    // the file written above.
    host::MainStorage cloud(other.path);
    cloud.takeRecord(record);
    EXPECT_EQ(cloud.fields().totalCoins, c.coins) << c.what;
  }
}

// Stands for what the game shows. A row that names only the screen leaves both flags false,
// meaning no level is loaded.
struct View {
  Screen screen = Screen::Elsewhere;
  bool loaded = false;
  bool atEnd = false;
};

TEST(Balances, UpdateCoinsWritesThePlacesThatHoldInOrderAndTheFileOnce) {
  using P = CounterPlace;
  struct Case {
    View view;
    std::vector<P> written;
  };
  // Each row lists the places one refresh must write, in order. The hint panel is written on every
  // screen but Elsewhere, and the store on the title, select and game pages. On the game page a
  // running level has two counters of its own, and a finished one has a single other counter in
  // their stead.
  const std::vector<Case> cases{
      {{Screen::Title}, {P::DailyPanel, P::HintPanel, P::Store, P::Title}},
      {{Screen::Select}, {P::SelectKeys, P::HintPanel, P::Store, P::SelectCoins}},
      {{Screen::GamePage, true}, {P::LevelHud, P::HintPanel, P::Store, P::LevelOwn}},
      {{Screen::GamePage, true, true}, {P::HintPanel, P::Store, P::LevelComplete}},
      // The game page with no level touches no level counter and still saves.
      {{Screen::GamePage}, {P::HintPanel, P::Store}},
      {{Screen::Language}, {P::HintPanel}},
      {{Screen::Elsewhere}, {}},
  };
  for (const Case& c : cases) {
    Folder folder;
    CountingFileSystem fs;
    host::MainStorage main(folder.path, fs);
    Balances balances(main);
    View view = c.view;
    balances.setView({[&view] { return view.screen; }, [&view] { return view.loaded; },
                      [&view] { return view.atEnd; }});
    std::vector<P> written;
    int writesBeforeSelectCoins = -1;
    // The handles must be kept, since dropping one ends its registration.
    std::vector<Balances::Counter> counters;
    // Registered out of order: the refresh keeps its own.
    for (P place : {P::SelectCoins, P::Title, P::LevelOwn, P::LevelComplete, P::Store, P::HintPanel,
                    P::LevelHud, P::SelectKeys, P::DailyPanel}) {
      // The place is captured by value because the loop variable changes with each round, while
      // the lists outside are shared by reference.
      counters.push_back(balances.addCounter(place, [&, place](std::int32_t coins, double keys) {
        EXPECT_EQ(coins, 2150);
        EXPECT_EQ(keys, 2);
        written.push_back(place);
        if (place == P::SelectCoins) writesBeforeSelectCoins = fs.writes;
      }));
    }
    // A fresh record starts with 2000 coins, which gives the 2150 expected in the callbacks.
    balances.addCoins(150);
    balances.addKeys(2);
    // Taken after the additions, so only writes made by the refresh itself are counted.
    const int before = fs.writes;
    balances.updateCoins();
    EXPECT_EQ(written, c.written);
    // This holds for each row, including Elsewhere, where no counter is written.
    EXPECT_EQ(fs.writes - before, 1);
    // Only the select screen sets this. Its value shows that the file is saved before the coin
    // counter there is written, and after the other three.
    if (writesBeforeSelectCoins >= 0) {
      EXPECT_EQ(writesBeforeSelectCoins - before, 1);
    }
    EXPECT_EQ(main.record().get("tcoin").asNumber(), 2150);
    EXPECT_EQ(main.record().get("NewTotalKeyCount").asNumber(), 2);
  }
}

TEST(Balances, AHiddenPanelOrADroppedCounterIsNotWritten) {
  Folder folder;
  host::MainStorage main(folder.path);
  auto balances = std::make_unique<Balances>(main);
  // The title screen needs neither of the two level questions, so they are left empty.
  balances->setView({[] { return Screen::Title; }, {}, {}});
  bool shown = false;
  int store = 0;
  int title = 0;
  // The last function tells whether the panel is shown. It is asked at every refresh and not just
  // at registration, so the store is skipped the first time and written the second.
  Balances::Counter storeCounter = balances->addCounter(
      CounterPlace::Store, [&](std::int32_t, double) { ++store; }, [&] { return shown; });
  auto titleCounter = std::make_unique<Balances::Counter>(
      balances->addCounter(CounterPlace::Title, [&](std::int32_t, double) { ++title; }));
  balances->updateCoins();
  shown = true;
  // Dropping the handle takes its callback out, so the title stays at the one write from the first
  // refresh.
  titleCounter.reset();
  balances->updateCoins();
  EXPECT_EQ(store, 1);
  EXPECT_EQ(title, 1);
  // A counter may outlive the balances.
  balances.reset();
}

}  // namespace
}  // namespace pelverine::economy
