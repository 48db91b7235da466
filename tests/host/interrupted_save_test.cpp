// A save stopped anywhere, by a refusing disk or a kill, leaves the next
// start the old record or the new one, never less: each call of a save is
// made to fail or to die in turn, and a real writer process is killed at
// varied moments.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "../storage/scripted_file_system.h"
#include "host/record/level_ranges.h"
#include "host/record/main_storage.h"

namespace pelverine::host {
namespace {

using files::testing::ScriptedFileSystem;
using files::testing::Trouble;
using storage::List;
using storage::Map;
using storage::Value;

// Entries of the payload list that every saved generation carries.
constexpr int kPayloadEntries = 300;

class InterruptedSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "save-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void fresh() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }

  // Generation `n` of the main record: the balance, a field and a list that
  // all say n, so a record mixed from two generations shows.
  static void makeGeneration(MainStorage& main, std::int32_t n) {
    main.fields().totalCoins = n;
    main.fields().ssnum = n;
    main.put("ssnum", Value::integer(n));
    List payload;
    for (int i = 0; i < kPayloadEntries; ++i) payload.push(Value::integer(n));
    main.put("payload", payload);
  }
  // The generation a new start finds, or -1 when it finds no whole one.
  std::int32_t generationAtStart() const {
    MainStorage main(dir);
    const std::int32_t n = main.fields().totalCoins;
    if (main.fields().ssnum != n) return -1;
    const auto payload = main.record().get("payload").asList();
    if (!payload || payload->size() != kPayloadEntries) return -1;
    for (std::size_t i = 0; i < payload->size(); ++i) {
      if (payload->at(i) != Value::integer(n)) return -1;
    }
    return n;
  }

  // Runs `save` with each call after its `arm()` failing, and then dying,
  // in turn, until one runs through untouched; `check` looks at what a
  // start finds.
  using Save = std::function<void(ScriptedFileSystem&, const std::function<void()>& arm)>;
  static void atEveryCall(const std::function<void()>& lay, const Save& save,
                          const std::function<void()>& check) {
    for (Trouble trouble : {Trouble::Fails, Trouble::Dies}) {
      for (int at = 1;; ++at) {
        SCOPED_TRACE(::testing::Message()
                     << (trouble == Trouble::Fails ? "fails" : "dies") << " at call " << at);
        lay();
        ScriptedFileSystem fs;
        save(fs, [&] { fs.arm(at, trouble); });
        check();
        if (!fs.struck()) break;
      }
    }
  }

  std::filesystem::path dir;
};

TEST_F(InterruptedSaveTest, AMainSaveStoppedAtAnyCallLeavesTheOldRecordOrTheNew) {
  constexpr std::int32_t kOld = 111;
  constexpr std::int32_t kNew = 222;
  atEveryCall(
      [&] {
        fresh();
        MainStorage main(dir);
        // Two generations, so that the previous copy kept beside the file is
        // older than the old record and a start that fell back to it shows.
        makeGeneration(main, kOld - 1);
        ASSERT_TRUE(main.save());
        makeGeneration(main, kOld);
        ASSERT_TRUE(main.save());
      },
      [&](ScriptedFileSystem& fs, const std::function<void()>& arm) {
        MainStorage main(dir, fs);
        makeGeneration(main, kNew);
        arm();
        main.save();
      },
      [&] {
        const std::int32_t found = generationAtStart();
        EXPECT_TRUE(found == kOld || found == kNew) << "found " << found;
      });
}

TEST_F(InterruptedSaveTest, ARangeSaveStoppedAtAnyCallLeavesTheOldStateOrTheNew) {
  const auto state = [](std::int32_t n) {
    Map record;
    record.set("pcount", Value::integer(n));
    record.set("saved", Value::boolean(true));
    return record;
  };
  atEveryCall(
      [&] {
        fresh();
        LevelRanges ranges(dir);
        ASSERT_TRUE(ranges.store(23, state(0)));
        ASSERT_TRUE(ranges.store(23, state(1)));
      },
      [&](ScriptedFileSystem& fs, const std::function<void()>& arm) {
        LevelRanges ranges(dir, fs);
        arm();
        ranges.store(23, state(2));
      },
      [&] {
        const auto found = LevelRanges(dir).recordOf(23);
        ASSERT_TRUE(found);
        EXPECT_TRUE(Value(*found) == Value(state(1)) || Value(*found) == Value(state(2)));
      });
}

// A child process saves generation after generation and reports each one
// that returned; it is killed with SIGKILL at a varied moment: during its
// launch read, or a varied time after its first few saves, whatever the
// machine's speed. The next start must find the last reported generation or
// the one after it.
TEST_F(InterruptedSaveTest, AWriterKilledAtAnyMomentLeavesTheOldRecordOrTheNew) {
  // Bounds: the child stops by itself after this many saves.
  constexpr int kChildSaves = 20000;
  constexpr int kRounds = 24;
  // Round r waits for r % kReportsCycle reports before its delay.
  constexpr int kReportsCycle = 4;
  constexpr long kDelayStepNs = 137'000;
  constexpr long kDelayCycleNs = 1'500'000;

  {
    MainStorage main(dir);
    makeGeneration(main, 1);
    ASSERT_TRUE(main.save());
  }
  std::int32_t known = 1;
  int progressed = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(report[0]);
      MainStorage main(dir);
      std::int32_t n = main.fields().totalCoins;
      for (int i = 0; i < kChildSaves; ++i) {
        makeGeneration(main, ++n);
        if (!main.save()) ::_exit(1);
        if (::write(report[1], &n, sizeof n) != sizeof n) ::_exit(1);
      }
      ::_exit(0);
    }
    ::close(report[1]);
    std::int32_t reported = known;
    std::int32_t n = 0;
    for (int wanted = round % kReportsCycle; wanted > 0; --wanted) {
      if (::read(report[0], &n, sizeof n) != sizeof n) break;
      reported = n;
    }
    const timespec delay{0, (kDelayStepNs * round) % kDelayCycleNs};
    ::nanosleep(&delay, nullptr);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    while (::read(report[0], &n, sizeof n) == sizeof n) reported = n;
    ::close(report[0]);

    const std::int32_t found = generationAtStart();
    EXPECT_TRUE(found == reported || found == reported + 1)
        << "reported " << reported << ", found " << found;
    if (found > known) ++progressed;
    if (found > 0) known = found;
  }
  // Most rounds kill after saves went through.
  EXPECT_GT(progressed, 0);
}

}  // namespace
}  // namespace pelverine::host
