/*
 * Builds the text of source errors, joining the messages with newlines into the exception's
 * what(), and turns byte offsets into line numbers.
 */
#include "pack/core/source_error.h"

#include <algorithm>

namespace pelverine::pack {

std::string SourceError::message() const {
  std::string text = file.string();
  if (line > 0) text += ":" + std::to_string(line);
  text += ": ";
  if (!element.empty()) text += "<" + element + ">: ";
  return text + reason;
}

namespace {
std::string joinMessages(const std::vector<SourceError>& errors) {
  std::string text;
  for (const SourceError& error : errors) {
    if (!text.empty()) text += "\n";
    text += error.message();
  }
  return text;
}
}  // namespace

// The base class is built first, so errors is read for the message before it is moved into
// errors_.
SourceErrors::SourceErrors(std::vector<SourceError> errors)
    : std::runtime_error(joinMessages(errors)), errors_(std::move(errors)) {}

int lineOfOffset(std::string_view text, std::ptrdiff_t offset) {
  if (offset < 0) return 0;
  // Offsets past the end give the last line. A newline counts as part of the line it ends, since
  // only the bytes before the offset are searched.
  const auto end = std::min(text.size(), static_cast<std::size_t>(offset));
  return 1 + static_cast<int>(
                 std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

}  // namespace pelverine::pack
