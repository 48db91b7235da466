#pragma once
// The two small files on the level server that steer downloaded levels: the
// version list "LevelVersionCheck.xml", with the current version of each
// level's pack as the text of an element L<N> under the root, and
// "OnlineReleaseLevel.xml", whose root's child onlinelevel_released holds
// the released-level count in its attribute id.

#include <map>
#include <optional>
#include <string_view>

namespace pelverine::host::downloads {

inline constexpr const char* kVersionListFile = "LevelVersionCheck.xml";
inline constexpr const char* kReleasedCountFile = "OnlineReleaseLevel.xml";
// The version list names levels 1 to this.
inline constexpr int kLastVersionedLevel = 200;

class VersionList {
 public:
  // The list, or nothing when the text is not a well-formed XML document.
  static std::optional<VersionList> parse(std::string_view xml);

  bool loaded() const { return loaded_; }
  // The server's version of a level; 0 when the list names none or has not arrived.
  int serverVersion(int level) const;

 private:
  bool loaded_ = false;
  std::map<int, int> versions_;
};

// The released-level count; nothing when the text is not well-formed XML,
// and 0 when the attribute is missing or not a whole number.
std::optional<int> parseReleasedCount(std::string_view xml);

}  // namespace pelverine::host::downloads
