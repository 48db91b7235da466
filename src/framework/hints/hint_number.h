#pragma once
// How a hint is numbered for the shell's record of hints the player owns.

#include <optional>
#include <string>

#include "framework/rules/hint.h"

namespace pelverine::framework::hints {

// The kind code the shell is told with a paid request.
enum class HintKind { Item = 1, Scene = 2, Nav = 3, Card = 4 };

// The kind code of a hint; none for the free way out.
std::optional<HintKind> hintKind(const rules::Hint& hint);

// The hint's number within its level: a scene marker is its step alone (so
// two rooms naming the same marker share it), cards, items and navigation
// markers sit in their own hundreds. None for the free way out.
std::optional<int> hintNumber(const rules::Hint& hint);

// The key the shell keeps for an owned hint: the level's number followed by
// the hint's, with no separator. Different pairs may give the same key; the
// stored format depends on it, so they count as one hint.
std::string shownHintKey(int level, int number);

}  // namespace pelverine::framework::hints
