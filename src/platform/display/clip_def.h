#pragma once
// The parsed form of a pack's symbol definitions: what a clip shows at each step.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display/sprite_info.h"
#include "platform/render/renderer.h"
#include "platform/text/text_rasterizer.h"

namespace pelverine::display {

// A definition that cannot be used; the message names the pack, symbol and child.
class ClipFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Values a child takes from a step on. After parsing every key carries the
// values in force at its step (absent fields are filled from earlier keys, or
// with neutral values), so a field is empty only if no key of the child sets it.
struct KeyDef {
  int step = 1;
  std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
  std::optional<bool> visible;
  std::optional<int> show;  // step the child clip is sent to and stopped at
  bool tween = false;       // interpolate linearly to the next key
};

// The placed values of a child at one step.
struct KeyValues {
  std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
  std::optional<bool> visible;
  std::optional<int> show;
};

struct TextDef {
  std::string string;
  text::TextStyle style;
  double boxWidth = 0;
  double boxHeight = 0;
};

struct RectDef {
  render::Rect rect;
  render::Color color;
};

// One child of a symbol, alive on steps from..to.
struct ChildDef {
  enum class Content { Empty, Sprite, Symbol, Text, Rect };

  std::string name;
  Content content = Content::Empty;
  std::string sprite;  // for Sprite
  std::string symbol;  // for Symbol
  TextDef text;        // for Text
  RectDef rect;        // for Rect
  int from = 1;
  int to = 1;
  std::string kind;          // behaviour a level attaches through the instance hook
  nlohmann::json params;     // that behaviour's settings, as written
  std::vector<KeyDef> keys;  // sorted by step, filled forward

  bool alive(int step) const { return step >= from && step <= to; }
  KeyValues valuesAt(int step) const;
};

// A run of steps that plays as one animation: a playing clip that reaches `to`
// goes back to `from` (loop) or stops there, instead of running on.
struct SegmentDef {
  std::string name;
  int from = 1;
  int to = 1;
  bool loop = false;
  bool autoplay = false;  // a fresh clip plays the first such segment
};

// A symbol: a clip with numbered steps (1-based), labels and children.
struct ClipDef {
  std::string name;
  int steps = 1;
  std::map<std::string, int, std::less<>> labels;
  std::vector<ChildDef> children;
  std::vector<SegmentDef> segments;  // in the order written; they never overlap

  // The segment whose last step is `step`, if any.
  const SegmentDef* segmentEndingAt(int step) const;
  // The first segment marked autoplay, if any.
  const SegmentDef* autoplaySegment() const;

  std::optional<int> stepOf(std::string_view label) const;
  // The label of `step` or of the nearest labelled step before it; empty if none.
  std::string labelAt(int step) const;
};

// The symbols and pictures of one pack, as parsed from its pack.json.
struct PackDefs {
  std::map<std::string, SpriteInfo, std::less<>> sprites;
  std::map<std::string, ClipDef, std::less<>> symbols;
};

// Parses the "sprites" and "symbols" members of a pack.json. `packName` goes
// into error messages. References between symbols are checked by ClipLibrary.
PackDefs parsePackDefs(const nlohmann::json& pack, std::string_view packName);

// Parses "#rrggbb" or "#rrggbbaa".
std::optional<render::Color> parseColor(std::string_view text);

}  // namespace pelverine::display
