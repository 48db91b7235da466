#pragma once
// A problem found in a source file, pinned to the place an artist must look at.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pelverine::pack {

// One error in a scene, prop or pack description. `line` is 1-based; 0 means
// the problem concerns the whole file. `element` names the element or key.
struct SourceError {
  std::filesystem::path file;
  int line = 0;
  std::string element;
  std::string reason;

  // "file:line: <element>: reason", leaving out what is unknown.
  std::string message() const;
};

// Thrown by the bake steps when a source cannot be used; carries every error found.
class SourceErrors : public std::runtime_error {
 public:
  explicit SourceErrors(std::vector<SourceError> errors);
  const std::vector<SourceError>& errors() const { return errors_; }

 private:
  std::vector<SourceError> errors_;
};

// The 1-based line holding byte `offset` of `text` (pugixml reports offsets).
int lineOfOffset(std::string_view text, std::ptrdiff_t offset);

}  // namespace pelverine::pack
