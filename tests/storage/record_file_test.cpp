#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/storage/record_codec.h"
#include "platform/storage/record_file.h"
#include "scripted_file_system.h"
#include "storage_fixture.h"

namespace pelverine::storage {
namespace {

using testing::sampleRecord;

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "record-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void writeRaw(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
  }

  std::filesystem::path dir;
};

TEST_F(RecordFileTest, WriteThenReadAndReplace) {
  RecordFile file(dir, "Pelverine.conf");
  EXPECT_FALSE(file.exists());
  EXPECT_FALSE(file.read());
  ASSERT_TRUE(file.write(sampleRecord()));
  EXPECT_TRUE(file.exists());
  EXPECT_EQ(file.read(), sampleRecord());

  Map second;
  second.set("tcoin", Value::integer(5));
  ASSERT_TRUE(file.write(second));
  EXPECT_EQ(file.read()->get("tcoin").intOr(0), 5);
  EXPECT_EQ(file.rawBytes(), encodeRecord(second));
  // Only the record and the one it replaced are left: no temporary file lingers.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);
  EXPECT_TRUE(std::filesystem::exists(dir / "Pelverine.conf.old"));

  ASSERT_TRUE(file.createEmpty());
  EXPECT_TRUE(file.exists());
  EXPECT_EQ(file.rawBytes()->size(), 0u);
  EXPECT_FALSE(file.read());
  EXPECT_TRUE(file.remove());
  EXPECT_FALSE(file.exists());
  EXPECT_TRUE(file.remove());
}

TEST_F(RecordFileTest, FailedWriteLeavesTheOldFile) {
  RecordFile file(dir, "range1");
  ASSERT_TRUE(file.write(sampleRecord()));
  const auto before = file.rawBytes();
  // A directory where the temporary file must go makes the write fail.
  std::filesystem::create_directory(dir / "range1.new");
  EXPECT_FALSE(file.write(Value::integer(1)));
  EXPECT_EQ(file.rawBytes(), before);
  EXPECT_EQ(file.read(), sampleRecord());

  Map cyclic;
  cyclic.set("me", cyclic);
  std::filesystem::remove(dir / "range1.new");
  EXPECT_FALSE(file.write(cyclic));
  cyclic.remove("me");
  EXPECT_EQ(file.rawBytes(), before);

  RecordFile nowhere(dir / "missing", "range2");
  EXPECT_FALSE(nowhere.write(Value::integer(1)));
}

TEST_F(RecordFileTest, DamagedFilesReadAsNothing) {
  const auto good = encodeRecord(sampleRecord()).value();
  std::vector<std::uint8_t> flipped = good;
  flipped[good.size() / 2] ^= 0x10;
  const std::vector<std::vector<std::uint8_t>> damaged{
      {},
      {'g', 'a', 'r', 'b', 'a', 'g', 'e'},
      std::vector<std::uint8_t>(good.begin(), good.begin() + std::ssize(good) / 2),
      flipped,
  };
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    writeRaw("range3", damaged[i]);
    EXPECT_FALSE(RecordFile(dir, "range3").read()) << "case " << i;
  }
  // Over the size cap: refused before it is decoded.
  std::filesystem::resize_file(dir / "range3", kMaxRecordBytes + 1);
  EXPECT_FALSE(RecordFile(dir, "range3").read());
  EXPECT_FALSE(RecordFile(dir, "range3").rawBytes());
  // A directory in place of the file.
  std::filesystem::create_directory(dir / "range4");
  EXPECT_FALSE(RecordFile(dir, "range4").read());
}

// Each call of a write fails, or the process dies there, in turn: the file
// reads as the old record or the new one, a write that says it succeeded
// left the new one, and the next write after a kill goes through.
TEST_F(RecordFileTest, AWriteStoppedAtAnyCallLeavesTheOldRecordOrTheNew) {
  using files::testing::ScriptedFileSystem;
  using files::testing::Trouble;
  Map before;
  before.set("tcoin", Value::integer(111));
  const Value after = sampleRecord();
  int stopped = 0;
  for (Trouble trouble : {Trouble::Fails, Trouble::Dies}) {
    for (int at = 1;; ++at) {
      SCOPED_TRACE(::testing::Message()
                   << (trouble == Trouble::Fails ? "fails" : "dies") << " at call " << at);
      std::filesystem::remove_all(dir);
      std::filesystem::create_directories(dir);
      // Two writes, so that the record being replaced is kept as the previous one.
      ASSERT_TRUE(RecordFile(dir, "r").write(Value::integer(1)));
      ASSERT_TRUE(RecordFile(dir, "r").write(before));

      ScriptedFileSystem fs;
      fs.arm(at, trouble);
      const bool ok = RecordFile(dir, "r", fs).write(after);
      const bool struck = fs.struck();
      const auto now = RecordFile(dir, "r").read();
      ASSERT_TRUE(now == Value(before) || now == after);
      if (!struck) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(now, after);
        break;
      }
      ++stopped;
      // Success is said only of a write that landed.
      if (ok) {
        EXPECT_EQ(now, after);
      }
      if (trouble == Trouble::Fails) {
        EXPECT_FALSE(std::filesystem::exists(dir / "r.new"));
      }
      ASSERT_TRUE(RecordFile(dir, "r").write(Value::integer(3)));
      EXPECT_EQ(RecordFile(dir, "r").read(), Value::integer(3));
    }
  }
  // Open, write, sync, close, drop and keep the previous copy, rename, open
  // and sync the folder, each for both kinds of trouble.
  EXPECT_GE(stopped, 2 * 8);
}

TEST_F(RecordFileTest, ADamagedFileReadsAsTheLastGoodRecordBeforeIt) {
  const auto damage = [&] {
    auto bytes = *RecordFile(dir, "r").rawBytes();
    bytes.back() ^= 0x01;
    writeRaw("r", bytes);
  };
  RecordFile file(dir, "r");
  ASSERT_TRUE(file.write(Value::integer(1)));
  damage();
  EXPECT_FALSE(file.read());  // nothing good came before it

  ASSERT_TRUE(file.write(Value::integer(2)));
  ASSERT_TRUE(file.write(Value::integer(3)));
  damage();
  EXPECT_EQ(file.read(), Value::integer(2));
  // Writing over a damaged file keeps the good record as the fallback.
  ASSERT_TRUE(file.write(Value::integer(4)));
  EXPECT_EQ(file.read(), Value::integer(4));
  damage();
  EXPECT_EQ(file.read(), Value::integer(2));

  // An empty file is a record emptied on purpose: it reads as nothing.
  ASSERT_TRUE(file.write(Value::integer(5)));
  ASSERT_TRUE(file.createEmpty());
  EXPECT_FALSE(file.read());
}

}  // namespace
}  // namespace pelverine::storage
