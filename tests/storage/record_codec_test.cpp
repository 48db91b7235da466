#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/storage/record_codec.h"
#include "storage_fixture.h"

namespace pelverine::storage {
namespace {

using testing::sampleRecord;

// Nested lists `depth` deep: CBOR arrays of one entry, ending in a null.
std::vector<std::uint8_t> nestedBody(std::size_t depth) {
  std::vector<std::uint8_t> body(depth, 0x81);
  body.push_back(0xf6);
  return body;
}

TEST(RecordCodec, RoundTripKeepsTypesHolesAndUnknownKeys) {
  const Value record = sampleRecord();
  const auto bytes = encodeRecord(record);
  ASSERT_TRUE(bytes);
  const auto back = decodeRecord(*bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, record);
  // Spot checks that do not lean on operator==.
  EXPECT_EQ(back->get("one_uint").asUint(), 1u);
  EXPECT_EQ(back->get("one_int").asInt(), 1);
  EXPECT_EQ(back->get("one_real").asReal(), 1.0);
  EXPECT_TRUE(std::isnan(back->get("unset").realOr(0)));
  const List solved = *back->get("levels").get("3").get("solved").asList();
  EXPECT_EQ(solved.size(), 9u);
  EXPECT_FALSE(solved.find(0));
  EXPECT_EQ(solved.at(2).asBool(), true);
  EXPECT_EQ(back->get("from_a_newer_game").textOr(""), "kept as it is");
  // Same value, same bytes: maps are written in key order.
  EXPECT_EQ(encodeRecord(*back), bytes);
}

TEST(RecordCodec, NestingIsCappedBothWays) {
  EXPECT_TRUE(decodeRecordBody(nestedBody(kMaxDepth)));
  std::string reason;
  EXPECT_FALSE(decodeRecordBody(nestedBody(kMaxDepth + 1), &reason));
  EXPECT_NE(reason.find("deep"), std::string::npos) << reason;
  // Far deeper than any stack would survive if the reader recursed.
  EXPECT_FALSE(decodeRecord(frameRecordBody(nestedBody(1'000'000))));

  Value deep = Value::integer(1);
  for (std::size_t i = 0; i <= kMaxDepth; ++i) {
    List wrapper;
    wrapper.push(deep);
    deep = wrapper;
  }
  EXPECT_FALSE(encodeRecord(deep));
  Map cyclic;
  cyclic.set("me", cyclic);
  EXPECT_FALSE(encodeRecord(cyclic));
  cyclic.remove("me");
}

TEST(RecordCodec, RefusesItemsOutsideTheLayout) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> body;
  };
  const std::vector<Case> cases{
      {"integer past 32 bits", {0x1a, 0x80, 0x00, 0x00, 0x00}},
      {"negative past 32 bits", {0x3b, 0, 0, 0, 1, 0, 0, 0, 0}},
      {"byte string of 3", {0x43, 1, 2, 3}},
      {"hole at top level", {0x40}},
      {"hole as a map value", {0xa1, 0x61, 'k', 0x40}},
      {"tag", {0xc1, 0x01}},
      {"integer map key", {0xa1, 0x01, 0x01}},
      {"two top-level items", {0x01, 0x02}},
      {"truncated array", {0x83, 0x01}},
      {"huge declared text", {0x7b, 0x7f, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(decodeRecordBody(c.body)) << c.what;
  }
  // Hand-made bodies that are valid, to show the table fails for its reasons.
  EXPECT_EQ(decodeRecordBody(std::vector<std::uint8_t>{0x44, 0, 0, 1, 0})->asUint(), 256u);
  EXPECT_EQ(decodeRecordBody(std::vector<std::uint8_t>{0x3a, 0x7f, 0xff, 0xff, 0xff})->asInt(),
            std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(decodeRecordBody(std::vector<std::uint8_t>{0x82, 0x40, 0x40})->asList()->size(), 2u);
}

TEST(RecordCodec, HeaderRejectsForeignAndResizedFiles) {
  const auto good = encodeRecord(sampleRecord()).value();
  auto wrongMagic = good;
  wrongMagic.at(0) = 'X';
  auto newerVersion = good;
  newerVersion.at(8) = 2;
  auto extended = good;
  extended.push_back(0);
  const std::vector<std::uint8_t> truncated(good.begin(), good.end() - 1);
  const std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + kRecordHeaderBytes);
  const std::vector<std::vector<std::uint8_t>> refused{wrongMagic, newerVersion, extended,
                                                       truncated, headerOnly};
  for (std::size_t i = 0; i < refused.size(); ++i) {
    EXPECT_FALSE(decodeRecord(refused[i])) << "case " << i;
  }
  EXPECT_FALSE(decodeRecord(std::vector<std::uint8_t>(kMaxRecordBytes + 1, 0)));
}

// Flips and truncations of a valid file: every read is the value or nothing.
TEST(RecordCodec, FuzzedFilesReadAsTheValueOrNothing) {
  const Value record = sampleRecord();
  const auto good = encodeRecord(record).value();
  std::mt19937 random(20240611);  // fixed seed: the same cases every run
  constexpr int kCases = 4000;
  int intact = 0;
  for (int i = 0; i < kCases; ++i) {
    auto bytes = good;
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int f = 0; f < flips; ++f) {
      bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
    }
    if (random() % 3 == 0) bytes.resize(random() % bytes.size());
    const auto back = decodeRecord(bytes);
    if (back) {
      EXPECT_EQ(*back, record) << "case " << i;
      ++intact;
    }
  }
  // Every case changed the file, so the checksum must have caught them all.
  EXPECT_EQ(intact, 0);
}

// Garbage that passes the checksum reaches the CBOR reader itself.
TEST(RecordCodec, FuzzedBodiesBehindAValidHeaderNeverCrash) {
  const auto body = encodeRecordBody(sampleRecord()).value();
  std::mt19937 random(77);
  constexpr int kCases = 4000;
  int decoded = 0;
  for (int i = 0; i < kCases; ++i) {
    auto mutated = body;
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits; ++e) {
      mutated[random() % mutated.size()] = static_cast<std::uint8_t>(random());
    }
    if (random() % 4 == 0) mutated.resize(random() % mutated.size());
    const auto value = decodeRecord(frameRecordBody(mutated));
    if (value) {
      ++decoded;
      // Whatever came out must itself store and read back unchanged.
      const auto again = encodeRecord(*value);
      ASSERT_TRUE(again) << "case " << i;
      EXPECT_EQ(decodeRecord(*again), value) << "case " << i;
    }
  }
  EXPECT_GT(decoded, 0);  // some edits land in text and stay valid: the loop saw both outcomes
}

}  // namespace
}  // namespace pelverine::storage
