#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/storage/record_codec.h"
#include "platform/storage/record_file.h"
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
  // Only the record is left: no temporary file lingers.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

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

}  // namespace
}  // namespace pelverine::storage
