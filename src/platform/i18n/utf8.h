#pragma once
// Checks that bytes are well-formed UTF-8, so texts from level data can be
// refused before they reach the text layout.

#include <cstddef>
#include <optional>
#include <string_view>

namespace pelverine::i18n {

// The offset of the first byte that does not start or continue a well-formed
// sequence (overlong forms, surrogates and code points past U+10FFFF count as
// malformed), or nothing when all of `bytes` is valid.
std::optional<std::size_t> firstInvalidUtf8(std::string_view bytes);

}  // namespace pelverine::i18n
