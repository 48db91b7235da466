// A whole-file read takes a pipe, which has no size to check first, as it
// takes a file: to its end, and within the limit (a key handed to the pack
// tool through a pipe is read so).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <variant>

#include "platform/files/read_file.h"

namespace pelverine::files {
namespace {

TEST(ReadWholeFile, APipeIsReadToItsEndAndWithinTheLimit) {
  std::string pattern = (std::filesystem::temp_directory_path() / "read-file-XXXXXX").string();
  const std::filesystem::path folder = mkdtemp(pattern.data());
  const std::filesystem::path pipe = folder / "pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string text(100000, 'k');  // more than one chunk of the read
  struct Case {
    std::uintmax_t maxBytes;
    bool read;
  };
  for (const Case c : {Case{text.size(), true}, Case{text.size() - 1, false}}) {
    SCOPED_TRACE(c.maxBytes);
    std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << text; });
    const auto result = readWholeFile(pipe, c.maxBytes);
    writer.join();
    if (c.read) {
      ASSERT_TRUE(std::holds_alternative<std::string>(result))
          << std::get<ReadError>(result).reason;
      EXPECT_EQ(std::get<std::string>(result), text);
    } else {
      ASSERT_TRUE(std::holds_alternative<ReadError>(result));
      EXPECT_NE(std::get<ReadError>(result).reason.find("more than"), std::string::npos);
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace pelverine::files
