/*
 * Maps a rules hint to the kind code, number and record key used when it is paid for.
 */
#include "framework/hints/hint_number.h"

namespace pelverine::framework::hints {
namespace {

// These offsets keep the kinds apart only while hint numbers stay small: card 400 would give 1600,
// the same as item 0.
constexpr int kCardBase = 1200;
constexpr int kItemBase = 1600;
constexpr int kNavBase = 1800;

}  // namespace

std::optional<HintKind> hintKind(const rules::Hint& hint) {
  switch (hint.kind) {
    case rules::Hint::Kind::Item:
      return HintKind::Item;
    case rules::Hint::Kind::Scene:
      return HintKind::Scene;
    case rules::Hint::Kind::Nav:
      return HintKind::Nav;
    case rules::Hint::Kind::Card:
      return HintKind::Card;
    case rules::Hint::Kind::Leave:
      break;
  }
  return std::nullopt;
}

std::optional<int> hintNumber(const rules::Hint& hint) {
  switch (hint.kind) {
    case rules::Hint::Kind::Item:
      return kItemBase + hint.number;
    case rules::Hint::Kind::Scene:
      return hint.number;
    case rules::Hint::Kind::Nav:
      return kNavBase + hint.number;
    case rules::Hint::Kind::Card:
      return kCardBase + hint.number;
    case rules::Hint::Kind::Leave:
      break;
  }
  return std::nullopt;
}

// Level 1 with number 1203 gives "11203", and so does level 11 with number 203.
std::string shownHintKey(int level, int number) {
  return std::to_string(level) + std::to_string(number);
}

}  // namespace pelverine::framework::hints
