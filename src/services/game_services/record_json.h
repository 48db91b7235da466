#pragma once
// The main record as JSON text, the form a cloud copy is kept in: maps are
// objects, lists arrays (a hole is null), numbers, texts and Booleans as
// they are.

#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/value.h"

namespace pelverine::services::games {

// Nothing when the record nests deeper than storage::kMaxDepth.
std::optional<std::string> recordToJson(const storage::Map& record);
// The object that `text` holds; nothing when it is no JSON, no object, or
// nests deeper than storage::kMaxDepth. A whole number is an int when it
// fits one, else an unsigned when it fits, else a real.
std::optional<storage::Map> recordFromJson(std::string_view text);

}  // namespace pelverine::services::games
