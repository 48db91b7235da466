// Replays every input the fuzzers found a fault with, kept under
// regressions/READER/, through the reader it broke: each must come back as a
// verdict (a refusal names what was wrong) instead of a crash, and rule text
// errors must name the file they point into.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz/readers.h"

namespace pelverine::fuzz {
namespace {

const std::map<std::string, Verdict (*)(Bytes)> kReaders = {
    {"record", readRecord},
    {"cloud_record", readCloudRecord},
    {"pack", readPack},
    {"rule_text", readRuleText},
    {"server_answer", readServerAnswer},
    {"referral_database", readReferralDatabase}};

std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzRegressions, EveryKeptInputReadsAsAVerdict) {
  const std::filesystem::path root = PELVERINE_FUZZ_REGRESSIONS;
  int replayed = 0;
  for (const auto& folder : std::filesystem::directory_iterator(root)) {
    if (!folder.is_directory()) continue;
    const auto reader = kReaders.find(folder.path().filename().string());
    ASSERT_NE(reader, kReaders.end()) << "no reader for " << folder.path();
    for (const auto& input : std::filesystem::directory_iterator(folder.path())) {
      SCOPED_TRACE(input.path().string());
      const auto bytes = bytesOf(input.path());
      const Verdict verdict = reader->second(bytes);
      EXPECT_EQ(verdict.broken, "");
      if (!verdict.accepted) {
        EXPECT_FALSE(verdict.errors.empty());
      }
      if (reader->first == "rule_text") {
        for (const std::string& error : verdict.errors) {
          EXPECT_TRUE(error.starts_with("fuzz.yaml:")) << error;
        }
      }
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace pelverine::fuzz
