#pragma once
// A scratch save folder for a game under test, removed with its contents.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace pelverine::playtest {

class TempSaves {
 public:
  TempSaves() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelverine-saves-XXXXXX");
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempSaves() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempSaves(const TempSaves&) = delete;
  TempSaves& operator=(const TempSaves&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace pelverine::playtest
