// A data folder keeps the id it was given on its first start; another
// folder gets another id, and a damaged id file is replaced, not trusted.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/identity/device_id.h"

namespace pelverine::identity {
namespace {

class Folder {
 public:
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "device-id-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(DeviceIdTest, AFolderKeepsItsOwnRandomId) {
  Folder first;
  Folder second;
  const std::string id = readOrCreateDeviceId(first.path());
  EXPECT_TRUE(isDeviceId(id)) << id;
  EXPECT_EQ(readOrCreateDeviceId(first.path()), id) << "the next start finds the same id";
  EXPECT_NE(readOrCreateDeviceId(second.path()), id);
}

TEST(DeviceIdTest, AnIdFileThatHoldsNoIdGetsANewOne) {
  for (const std::string& damaged :
       std::vector<std::string>{"", "not an id\n", std::string(40, 'a'), "ABCDEF"}) {
    Folder folder;
    std::ofstream(folder.path() / kDeviceIdFile) << damaged;
    const std::string id = readOrCreateDeviceId(folder.path());
    EXPECT_TRUE(isDeviceId(id)) << damaged;
    EXPECT_EQ(readOrCreateDeviceId(folder.path()), id) << damaged;
  }
}

}  // namespace
}  // namespace pelverine::identity
