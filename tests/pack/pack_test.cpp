/*
 * Builds small packs in memory with PackWriter, opens the bytes with PackReader and checks the
 * entries, the manifest or the error that comes back. Wrong names and sizes are made by changing
 * bytes in a finished archive, since the writer refuses such names itself and records the real
 * size. A failed result converts to false and carries a text in error(), where the tests look for
 * the name of the pack or entry. The tests share no state, so their order does not matter.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pack_fixture.h"
#include "platform/pack/pack_reader.h"
#include "platform/pack/pack_writer.h"

namespace pelverine::pack {
namespace {

using testing::levelArchive;
using testing::levelManifest;

// Replaces every occurrence of `from` in the archive with `to` (same length),
// which edits a name in both the local header and the directory.
void patchName(std::vector<std::uint8_t>& archive, const std::string& from, const std::string& to) {
  // A different length would move the bytes that follow and break the offsets and name lengths
  // stored in the archive. A failed assertion leaves only this helper; the calling test goes on.
  ASSERT_EQ(from.size(), to.size());
  int patched = 0;
  for (auto it = archive.begin();
       (it = std::search(it, archive.end(), from.begin(), from.end())) != archive.end();) {
    // The copy returns the position after the new name, so the search goes on from there and never
    // looks at replaced bytes again.
    it = std::copy(to.begin(), to.end(), it);
    ++patched;
  }
  // Fewer than two means that one of the copies kept the old name, and the reader would not see
  // the intended archive.
  ASSERT_GE(patched, 2);
}

TEST(PackArchive, RoundTripKeepsEntriesBytesAndManifest) {
  auto reader = PackReader::openBytes(levelArchive(3, 7), "level3.pvpack");
  ASSERT_TRUE(reader) << reader.error();
  const PackReader& pack = reader.value();
  // The fixture adds the sprite before the data file, but the names are listed in sorted order,
  // with the manifest among them as pack.json.
  EXPECT_EQ(pack.entries(),
            (std::vector<std::string>{"data/clues.txt", "pack.json", "sprites/door.webp"}));
  EXPECT_EQ(pack.manifest().kind, PackKind::Level);
  EXPECT_EQ(pack.manifest().number, 3u);
  EXPECT_EQ(pack.manifest().version, 7u);
  EXPECT_EQ(pack.manifest().document["scenes"][1], "attic");
  // The two reads cover both ways an entry is kept: the sprite as it is, the text deflated.
  EXPECT_EQ(pack.read("sprites/door.webp").value(), std::vector<std::uint8_t>(300, 0x5a));
  EXPECT_EQ(pack.readText("data/clues.txt").value(), std::string(2000, 'c'));
  const auto missing = pack.read("sprites/none.webp");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("level3.pvpack"), std::string::npos) << missing.error();
}

TEST(PackArchive, OutputIsDeterministicAndCompressesOnlyText) {
  PackWriter forward;
  PackWriter backward;
  const std::vector<std::uint8_t> art(5000, 0x11);  // compresses well if it were deflated
  // The same three parts go in, in opposite orders, with the manifest first in one writer and last
  // in the other.
  ASSERT_TRUE(forward.setManifest(levelManifest(1, 1)));
  ASSERT_TRUE(forward.add("sprites/a.webp", art));
  ASSERT_TRUE(forward.add("data/b.json", std::string(5000, ' ')));
  ASSERT_TRUE(backward.add("data/b.json", std::string(5000, ' ')));
  ASSERT_TRUE(backward.add("sprites/a.webp", art));
  ASSERT_TRUE(backward.setManifest(levelManifest(1, 1)));
  const auto a = forward.finish();
  const auto b = backward.finish();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a.value(), b.value());
  // The stored sprite is in the archive verbatim; the JSON is not.
  EXPECT_NE(std::search(a.value().begin(), a.value().end(), art.begin(), art.end()),
            a.value().end());
  // Stored as it is, the JSON would hold a run of 5000 spaces and so also this shorter one; not
  // finding it shows that the entry was compressed.
  const std::string spaces(1000, ' ');
  EXPECT_EQ(std::search(a.value().begin(), a.value().end(), spaces.begin(), spaces.end()),
            a.value().end());
}

TEST(PackArchive, WriterRefusesBadNamesDuplicatesAndMissingManifest) {
  PackWriter writer;
  for (const char* name : {"", "/abs", "../x", "a/../b", "a\\b", "c:/x", "a//b", "./a", "dir/"}) {
    EXPECT_FALSE(writer.add(name, "x")) << name;
  }
  // The length is given because a plain C string would end at the zero byte and pass as the valid
  // name "a".
  EXPECT_FALSE(writer.add(std::string_view("a\0b", 3), "x"));
  ASSERT_TRUE(writer.add("data/x", "1"));
  EXPECT_FALSE(writer.add("data/x", "2"));
  // One good entry is in the writer by now but no manifest was ever set.
  EXPECT_FALSE(writer.finish());
  EXPECT_FALSE(writer.setManifest({{"format", 1}, {"kind", "level"}, {"number", -1}}));
  EXPECT_FALSE(
      writer.setManifest({{"format", 1}, {"kind", "saga"}, {"number", 1}, {"version", 1}}));
  EXPECT_FALSE(writer.setManifest({{"format", 99}, {"kind", "ui"}, {"number", 0}, {"version", 1}}));
}

TEST(PackArchive, ReaderRefusesUnsafeNamesWithTheNameInTheError) {
  struct Case {
    std::string planted;  // added by the writer, then patched into `hostile`
    std::string hostile;
  };
  // Each pair has equal lengths, as patchName requires. The last name gets an explicit length of 8
  // to keep its zero byte and the letter after it.
  for (const Case& c : std::vector<Case>{{"data/aa/x", "data/../x"},
                                         {"zzzz/x", "/abs/x"},
                                         {"data/a_b", "data/a\\b"},
                                         {"data/a_b", std::string("data/a\0b", 8)}}) {
    PackWriter writer;
    ASSERT_TRUE(writer.setManifest(levelManifest(1, 1)));
    ASSERT_TRUE(writer.add(c.planted, "payload"));
    auto archive = writer.finish().value();
    // A ZIP checksum covers an entry's data, not its name, so the patched archive is still
    // consistent and the name is what the reader has to object to.
    patchName(archive, c.planted, c.hostile);
    const auto reader = PackReader::openBytes(archive, "hostile.pvpack");
    ASSERT_FALSE(reader) << c.hostile;
    EXPECT_NE(reader.error().find("hostile.pvpack"), std::string::npos) << reader.error();
    // Cuts at the zero byte, so the last case looks for "data/a"; with no zero byte find gives
    // npos and the whole name is kept.
    const std::string visible = c.hostile.substr(0, c.hostile.find('\0'));
    EXPECT_NE(reader.error().find(visible), std::string::npos) << reader.error();
  }
}

TEST(PackArchive, ReaderEnforcesSizeAndCountLimits) {
  PackWriter writer;
  ASSERT_TRUE(writer.setManifest(levelManifest(1, 1)));
  // Ten megabytes of zeros deflate to a few kilobytes: a small bomb.
  ASSERT_TRUE(
      writer.add("data/bomb.bin", std::vector<std::uint8_t>(std::size_t{10} * 1024 * 1024, 0)));
  ASSERT_TRUE(writer.add("data/small.bin", std::vector<std::uint8_t>(10, 1)));
  const auto archive = writer.finish().value();
  ASSERT_LT(archive.size(), 100u * 1024);

  // Passing under the default limits shows that the refusals below come from the one limit each of
  // them lowers.
  EXPECT_TRUE(PackReader::openBytes(archive, "ok.pvpack"));
  PackLimits entryCap;
  entryCap.maxEntryBytes = PackLimits::kMiB;
  const auto tooBig = PackReader::openBytes(archive, "bomb.pvpack", entryCap);
  ASSERT_FALSE(tooBig);
  EXPECT_NE(tooBig.error().find("data/bomb.bin"), std::string::npos) << tooBig.error();
  PackLimits totalCap;
  // The 10 MiB entry passed the default entry limit above, so here the sum is what exceeds the
  // limit.
  totalCap.maxTotalBytes = 5 * PackLimits::kMiB;
  EXPECT_FALSE(PackReader::openBytes(archive, "bomb.pvpack", totalCap));
  PackLimits countCap;
  // The pack holds three entries, as pack.json counts beside the two data files.
  countCap.maxEntries = 2;
  EXPECT_FALSE(PackReader::openBytes(archive, "many.pvpack", countCap));
}

TEST(PackArchive, LyingSizeIsCaughtWhileInflating) {
  PackWriter writer;
  ASSERT_TRUE(writer.setManifest(levelManifest(1, 1)));
  ASSERT_TRUE(writer.add("data/z.bin", std::vector<std::uint8_t>(200000, 0)));
  auto archive = writer.finish().value();
  // Shrink the declared size of data/z.bin (central directory and local
  // header: 4 bytes each, found by the uncompressed size's byte pattern).
  const std::vector<std::uint8_t> declared{0x40, 0x0d, 0x03, 0x00};  // 200000 little-endian
  int patched = 0;
  for (auto it = archive.begin();
       (it = std::search(it, archive.end(), declared.begin(), declared.end())) != archive.end();) {
    *it = 0x10;
    *(it + 1) = 0x00;
    *(it + 2) = 0x00;
    it += 4;
    ++patched;
  }
  // One match in each header. A third would mean that the pattern also turned up in other bytes
  // and those were changed too.
  ASSERT_EQ(patched, 2);
  // The directory is consistent, so the pack opens; inflating must stop.
  auto reader = PackReader::openBytes(archive, "liar.pvpack");
  ASSERT_TRUE(reader) << reader.error();
  // The declared size is now 16 bytes while the deflated data still yields 200000, which shows
  // only when the entry is read.
  const auto bytes = reader.value().read("data/z.bin");
  ASSERT_FALSE(bytes);
  EXPECT_NE(bytes.error().find("declared"), std::string::npos) << bytes.error();
}

TEST(PackArchive, DamagedArchivesAreErrorsNotCrashes) {
  const auto good = levelArchive();
  EXPECT_FALSE(PackReader::openBytes({}, "empty.pvpack"));
  EXPECT_FALSE(PackReader::openBytes({'P', 'K', 3, 4}, "tiny.pvpack"));
  // A ZIP directory stands at the end of the archive, so the first half has lost it.
  const std::vector<std::uint8_t> half(good.begin(), good.begin() + std::ssize(good) / 2);
  const auto truncated = PackReader::openBytes(half, "half.pvpack");
  ASSERT_FALSE(truncated);
  EXPECT_NE(truncated.error().find("half.pvpack"), std::string::npos);
  // Every single-byte corruption either opens (with entries that read or
  // fail cleanly) or is refused; none may crash.
  for (std::size_t at = 0; at < good.size(); ++at) {
    // A fresh copy for each position keeps the damage to one byte, and XOR with a nonzero value is
    // sure to change it.
    auto bad = good;
    bad[at] ^= 0xa5;
    auto reader = PackReader::openBytes(std::move(bad), "flipped.pvpack");
    if (!reader) continue;
    // Opening does not inflate all the data, so each entry is read as well; the results are
    // dropped because either outcome will do.
    for (const std::string& entry : reader.value().entries()) {
      (void)reader.value().read(entry);
    }
  }
}

TEST(PackArchive, OpenFileNamesTheFileInErrors) {
  const auto missing = PackReader::openFile("no-such-dir/level9.pvpack");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("level9.pvpack"), std::string::npos) << missing.error();
}

}  // namespace
}  // namespace pelverine::pack
