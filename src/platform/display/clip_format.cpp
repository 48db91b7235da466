// Reads the "sprites" and "symbols" members of a pack.json into definitions.
#include <algorithm>
#include <charconv>
#include <limits>
#include <set>

#include <fmt/format.h>

#include "platform/display/clip_def.h"

namespace pelverine::display {

namespace {

using nlohmann::json;

// Also the count handed to numbers(), so the indices rect() reads, v[0] to v[3], are sure to
// exist.
constexpr std::size_t kRectFields = 4;
constexpr std::size_t kBoxFields = 2;

// Where in the file a fault is, for error messages.
class Place {
 public:
  // A Place is a finished piece of text that operator/ extends into a new one, leaving the parent
  // untouched, so one symbol's Place can serve all its children. A missing step ends up as "pack
  // ui, symbol Door, child 'knob' (#2), key #3: 'step' is missing".
  explicit Place(std::string text) : text_(std::move(text)) {}
  Place operator/(std::string_view part) const { return Place(fmt::format("{}, {}", text_, part)); }
  // Does not return. The parsers rely on this: after a null or type check that calls fail() they
  // use the value without an else branch.
  [[noreturn]] void fail(std::string_view what) const {
    throw ClipFormatError(fmt::format("{}: {}", text_, what));
  }

 private:
  std::string text_;
};

// Null means the key is absent. A key written with a JSON null is still found, so it goes on to
// the type checks and is refused rather than treated as left out. The pointer leads into the
// document and lives no longer than it does.
const json* member(const json& object, std::string_view name) {
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// Runs before the fields are read, so a misspelt optional field such as "scalex" is an error
// instead of a setting that silently has no effect.
void rejectUnknown(const json& object, const std::set<std::string_view>& known, const Place& at) {
  for (const auto& [key, value] : object.items()) {
    if (!known.contains(key)) at.fail(fmt::format("unknown field '{}'", key));
  }
}

// Takes whole and fractional JSON numbers alike: 3 and 3.5 both pass, "3" in quotes does not.
double number(const json& value, std::string_view field, const Place& at) {
  if (!value.is_number()) at.fail(fmt::format("'{}' must be a number", field));
  return value.get<double>();
}

// Absence and a wrong type are kept apart: a missing field gives nullopt, while a present one that
// is not a number throws.
std::optional<double> optionalNumber(const json& object, std::string_view field, const Place& at) {
  const json* value = member(object, field);
  if (value == nullptr) return std::nullopt;
  return number(*value, field, at);
}

// Both bounds are inclusive. A value written as 3.0 is refused, because JSON parsing stores it as
// a float and not as an integer.
int integer(const json& value, std::string_view field, int low, int high, const Place& at) {
  if (!value.is_number_integer()) at.fail(fmt::format("'{}' must be an integer", field));
  // Read as 64 bits so the range test sees the real value. Narrowed to int first, 5000000000 could
  // wrap into the allowed range.
  const auto raw = value.get<std::int64_t>();
  if (raw < low || raw > high) {
    at.fail(fmt::format("'{}' is {}, outside {}..{}", field, raw, low, high));
  }
  // Cannot lose anything, as raw now lies between two int bounds.
  return static_cast<int>(raw);
}

bool boolean(const json& value, std::string_view field, const Place& at) {
  if (!value.is_boolean()) at.fail(fmt::format("'{}' must be true or false", field));
  return value.get<bool>();
}

std::string string(const json& value, std::string_view field, const Place& at) {
  if (!value.is_string()) at.fail(fmt::format("'{}' must be a string", field));
  return value.get<std::string>();
}

// The length must match exactly, so callers may index the result up to count - 1 without checking.
// An element of the wrong type is reported under the name of the whole field.
std::vector<double> numbers(const json& value, std::string_view field, std::size_t count,
                            const Place& at) {
  if (!value.is_array() || value.size() != count) {
    at.fail(fmt::format("'{}' must be an array of {} numbers", field, count));
  }
  std::vector<double> out;
  for (const json& item : value) out.push_back(number(item, field, at));
  return out;
}

render::Rect rect(const json& value, std::string_view field, const Place& at) {
  const auto v = numbers(value, field, kRectFields, at);
  // The order is x, y, width, height. A zero size is let through here, unlike in a sprite's width
  // and height or a text box, which must be above 0.
  if (v[2] < 0 || v[3] < 0) at.fail(fmt::format("'{}' has a negative size", field));
  return {v[0], v[1], v[2], v[3]};
}

render::Color color(const json& value, std::string_view field, const Place& at) {
  // A value that is not a string and a string that is no colour both end as nullopt and share one
  // error message. The temporary string outlives the parseColor() call that views it, and the
  // resulting colour holds no reference to it.
  const auto parsed = value.is_string() ? parseColor(value.get<std::string>()) : std::nullopt;
  if (!parsed) at.fail(fmt::format("'{}' must be \"#rrggbb\" or \"#rrggbbaa\"", field));
  return *parsed;
}

// 'file', 'width' and 'height' are required; the other fields have fallbacks.
SpriteInfo parseSprite(const json& value, const Place& at) {
  if (!value.is_object()) at.fail("must be an object");
  rejectUnknown(value, {"file", "ox", "oy", "width", "height", "hit"}, at);
  SpriteInfo info;
  const json* file = member(value, "file");
  if (file == nullptr) at.fail("'file' is missing");
  info.file = string(*file, "file", at);
  info.ox = optionalNumber(value, "ox", at).value_or(0);
  info.oy = optionalNumber(value, "oy", at).value_or(0);
  // Pairs each field name with the member it fills, so both sizes go through the same presence,
  // type and range checks. The pointers aim into the local info, which stays in place until the
  // return.
  for (auto [field, target] :
       {std::pair{"width", &info.width}, std::pair{"height", &info.height}}) {
    const json* size = member(value, field);
    if (size == nullptr) at.fail(fmt::format("'{}' is missing", field));
    *target = number(*size, field, at);
    // Zero is refused as well as negative sizes; 0.5 would pass.
    if (*target <= 0) at.fail(fmt::format("'{}' must be above 0", field));
  }
  const json* hit = member(value, "hit");
  // The fallback is asked for after the other fields have been filled in, so keep this step last.
  info.hit = hit != nullptr ? rect(*hit, "hit", at) : info.bounds();
  return info;
}

// Extends the child's Place with "text", so errors inside the nested object are not mistaken for
// errors in the child's own fields.
TextDef parseText(const json& value, const Place& at) {
  const Place here = at / "text";
  if (!value.is_object()) here.fail("must be an object");
  rejectUnknown(value, {"string", "size", "box", "color", "align", "bold", "wrap"}, here);
  TextDef text;
  const json* str = member(value, "string");
  if (str == nullptr) here.fail("'string' is missing");
  text.string = string(*str, "string", here);
  // The default size is whatever a fresh TextDef holds. The check on the next line runs on the
  // result, whether it came from the file or the default.
  text.style.sizePx = optionalNumber(value, "size", here).value_or(text.style.sizePx);
  if (text.style.sizePx <= 0) here.fail("'size' must be above 0");
  const json* box = member(value, "box");
  if (box == nullptr) here.fail("'box' is missing");
  const auto wh = numbers(*box, "box", kBoxFields, here);
  if (wh[0] <= 0 || wh[1] <= 0) here.fail("'box' must have a size above 0");
  text.boxWidth = wh[0];
  text.boxHeight = wh[1];
  // Colour, alignment, bold and wrap are written only when present, so a fresh TextDef decides
  // what a missing one means.
  if (const json* c = member(value, "color")) text.style.color = color(*c, "color", here);
  if (const json* align = member(value, "align")) {
    const std::string name = string(*align, "align", here);
    if (name == "start") {
      text.style.align = text::Align::Start;
    } else if (name == "center") {
      text.style.align = text::Align::Center;
    } else if (name == "end") {
      text.style.align = text::Align::End;
    } else {
      // The names are matched exactly, case included, so "Center" lands here.
      here.fail(fmt::format("'align' is '{}', not start, center or end", name));
    }
  }
  if (const json* bold = member(value, "bold")) text.style.bold = boolean(*bold, "bold", here);
  if (const json* wrap = member(value, "wrap")) text.style.wrap = boolean(*wrap, "wrap", here);
  return text;
}

// from and to are the child's own step range, not the symbol's: a child shown in steps 5..9 cannot
// have a key at step 3. isClip tells whether the child is a symbol, which decides if 'show' is
// allowed.
KeyDef parseKey(const json& value, int from, int to, bool isClip, const Place& at) {
  if (!value.is_object()) at.fail("must be an object");
  rejectUnknown(
      value,
      {"step", "x", "y", "scaleX", "scaleY", "rotation", "alpha", "visible", "show", "tween"}, at);
  KeyDef key;
  const json* step = member(value, "step");
  if (step == nullptr) at.fail("'step' is missing");
  key.step = integer(*step, "step", from, to, at);
  // These stay optional on purpose. An empty field means "this key does not say", which
  // fillForward() later settles from the keys around it; putting 0 or 1 here would hide that
  // difference.
  key.x = optionalNumber(value, "x", at);
  key.y = optionalNumber(value, "y", at);
  key.scaleX = optionalNumber(value, "scaleX", at);
  key.scaleY = optionalNumber(value, "scaleY", at);
  key.rotation = optionalNumber(value, "rotation", at);
  key.alpha = optionalNumber(value, "alpha", at);
  if (key.alpha && (*key.alpha < 0 || *key.alpha > 1)) at.fail("'alpha' must be in 0..1");
  if (const json* visible = member(value, "visible"))
    key.visible = boolean(*visible, "visible", at);
  if (const json* show = member(value, "show")) {
    if (!isClip) at.fail("'show' is only for symbol children");
    // The upper limit is open at this point, because the number of steps belongs to the symbol the
    // child refers to, which may come from another pack. checkReferences() compares the two once
    // that symbol is known.
    key.show = integer(*show, "show", 1, std::numeric_limits<int>::max(), at);
  }
  if (const json* tween = member(value, "tween")) key.tween = boolean(*tween, "tween", at);
  return key;
}

// Gives every key the values in force at its step. A field that some key sets
// starts from its neutral value, so tweens towards its first key begin there.
void fillForward(std::vector<KeyDef>& keys) {
  if (keys.empty()) return;
  KeyDef& first = keys.front();
  // Takes a pointer to a KeyDef member and tells whether at least one key sets it. It is generic
  // because the members have different optional types, double and bool.
  const auto anyKey = [&](auto field) {
    return std::any_of(keys.begin(), keys.end(),
                       [&](const KeyDef& key) { return (key.*field).has_value(); });
  };
  // Fields that no key sets are left empty in every key, so valuesAt() can report them as not
  // animated. Keys {x: 10}, {y: 20}, {} become {x: 10, y: 0}, {x: 10, y: 20}, {x: 10, y: 20}, and
  // the scales stay empty throughout.
  if (!first.x && anyKey(&KeyDef::x)) first.x = 0.0;
  if (!first.y && anyKey(&KeyDef::y)) first.y = 0.0;
  if (!first.scaleX && anyKey(&KeyDef::scaleX)) first.scaleX = 1.0;
  if (!first.scaleY && anyKey(&KeyDef::scaleY)) first.scaleY = 1.0;
  if (!first.rotation && anyKey(&KeyDef::rotation)) first.rotation = 0.0;
  if (!first.alpha && anyKey(&KeyDef::alpha)) first.alpha = 1.0;
  if (!first.visible && anyKey(&KeyDef::visible)) first.visible = true;
  // Goes from front to back, so the key before is already complete and a single look back is
  // enough, however many keys in a row leave a field out.
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const KeyDef& before = keys[i - 1];
    KeyDef& key = keys[i];
    if (!key.x) key.x = before.x;
    if (!key.y) key.y = before.y;
    if (!key.scaleX) key.scaleX = before.scaleX;
    if (!key.scaleY) key.scaleY = before.scaleY;
    if (!key.rotation) key.rotation = before.rotation;
    if (!key.alpha) key.alpha = before.alpha;
    if (!key.visible) key.visible = before.visible;
    // 'show' is carried forward but gets no starting value above, so keys ahead of the first one
    // that sets it keep it empty.
    if (!key.show) key.show = before.show;
  }
}

// steps is the length of the enclosing symbol and limits the child's range. index counts from 0,
// while messages count from 1.
ChildDef parseChild(const json& value, int steps, const Place& symbolPlace, std::size_t index) {
  // The label is put together before anything is validated, so even a child that is not an object
  // can be named in the error. A name that is not a string is skipped here and refused further
  // down by string().
  std::string label = fmt::format("child #{}", index + 1);
  if (value.is_object()) {
    if (const json* name = member(value, "name"); name != nullptr && name->is_string()) {
      label = fmt::format("child '{}' (#{})", name->get<std::string>(), index + 1);
    }
  }
  const Place at = symbolPlace / label;
  if (!value.is_object()) at.fail("must be an object");
  rejectUnknown(
      value,
      {"name", "sprite", "symbol", "text", "rect", "color", "from", "to", "kind", "params", "keys"},
      at);
  ChildDef child;
  if (const json* name = member(value, "name")) child.name = string(*name, "name", at);

  // Counts the kinds of content found. Each branch overwrites child.content, so with two of them
  // the later would win unnoticed; the check after the branches turns that into an error. A child
  // with none passes and keeps ChildDef's default content.
  int contents = 0;
  if (const json* sprite = member(value, "sprite")) {
    child.content = ChildDef::Content::Sprite;
    child.sprite = string(*sprite, "sprite", at);
    ++contents;
  }
  if (const json* symbol = member(value, "symbol")) {
    child.content = ChildDef::Content::Symbol;
    child.symbol = string(*symbol, "symbol", at);
    ++contents;
  }
  if (const json* text = member(value, "text")) {
    child.content = ChildDef::Content::Text;
    child.text = parseText(*text, at);
    ++contents;
  }
  if (const json* box = member(value, "rect")) {
    child.content = ChildDef::Content::Rect;
    child.rect.rect = rect(*box, "rect", at);
    // Opaque black unless 'color' says otherwise.
    child.rect.color = render::Color{0, 0, 0, 1};
    if (const json* c = member(value, "color")) child.rect.color = color(*c, "color", at);
    ++contents;
  } else if (member(value, "color") != nullptr) {
    // A text's colour goes inside its "text" object, so 'color' directly on a child without a
    // 'rect' is a mistake rather than something to ignore.
    at.fail("'color' belongs to 'rect'");
  }
  if (contents > 1) at.fail("has more than one of 'sprite', 'symbol', 'text' and 'rect'");

  // The child spans the whole symbol by default. The range has to be settled before the keys are
  // read, since parseKey() checks each step against it.
  child.from = 1;
  child.to = steps;
  if (const json* from = member(value, "from")) child.from = integer(*from, "from", 1, steps, at);
  if (const json* to = member(value, "to")) child.to = integer(*to, "to", 1, steps, at);
  if (child.from > child.to)
    at.fail(fmt::format("'from' {} is after 'to' {}", child.from, child.to));
  if (const json* kind = member(value, "kind")) child.kind = string(*kind, "kind", at);
  // Copied as it stands, with no check on its shape.
  if (const json* params = member(value, "params")) child.params = *params;

  if (const json* keys = member(value, "keys")) {
    if (!keys->is_array()) at.fail("'keys' must be an array");
    const bool isClip = child.content == ChildDef::Content::Symbol;
    for (std::size_t i = 0; i < keys->size(); ++i) {
      const Place keyPlace = at / fmt::format("key #{}", i + 1);
      KeyDef key = parseKey((*keys)[i], child.from, child.to, isClip, keyPlace);
      // Steps must strictly rise. valuesAt() searches the keys by bisection and divides by the
      // distance between two neighbours, so an unsorted list would give wrong answers and a
      // repeated step a division by zero.
      if (!child.keys.empty() && key.step <= child.keys.back().step) {
        keyPlace.fail(
            fmt::format("step {} does not come after step {}", key.step, child.keys.back().step));
      }
      child.keys.push_back(key);
    }
    // Needs the full list, because a later key decides whether the first one gets a neutral value.
    fillForward(child.keys);
  }
  return child;
}

// Name and both ends are required, with both ends inclusive. Overlap with other segments is left
// to parseSegments(), which sees the others.
SegmentDef parseSegment(const json& value, int steps, const Place& at) {
  if (!value.is_object()) at.fail("must be an object");
  rejectUnknown(value, {"name", "from", "to", "loop", "autoplay"}, at);
  SegmentDef segment;
  const json* name = member(value, "name");
  if (name == nullptr) at.fail("needs a 'name'");
  segment.name = string(*name, "name", at);
  const json* from = member(value, "from");
  const json* to = member(value, "to");
  if (from == nullptr || to == nullptr) at.fail("needs 'from' and 'to'");
  segment.from = integer(*from, "from", 1, steps, at);
  // The lower limit is the segment's own start, so a reversed range is caught by the range check:
  // from 5 to 3 in a symbol of 12 steps reports "'to' is 3, outside 5..12". A segment of one step
  // is allowed.
  segment.to = integer(*to, "to", segment.from, steps, at);
  if (const json* loop = member(value, "loop")) segment.loop = boolean(*loop, "loop", at);
  if (const json* autoplay = member(value, "autoplay")) {
    segment.autoplay = boolean(*autoplay, "autoplay", at);
  }
  return segment;
}

// Appends to def.segments and reads def.steps, which must already hold the symbol's final length.
void parseSegments(const json& value, ClipDef& def, const Place& at) {
  if (!value.is_array()) at.fail("'segments' must be an array");
  for (std::size_t i = 0; i < value.size(); ++i) {
    const Place here = at / fmt::format("segment #{}", i + 1);
    SegmentDef segment = parseSegment(value[i], def.steps, here);
    // A step in two segments would have two ends to obey.
    for (const SegmentDef& other : def.segments) {
      // Two inclusive ranges overlap when each starts no later than the other ends. 1..5 and 5..9
      // share step 5 and are refused; 1..4 and 5..9 are neighbours and pass.
      if (segment.from <= other.to && other.from <= segment.to) {
        here.fail(fmt::format("steps {}..{} overlap segment '{}' ({}..{})", segment.from,
                              segment.to, other.name, other.from, other.to));
      }
    }
    def.segments.push_back(std::move(segment));
  }
}

ClipDef parseSymbol(const std::string& name, const json& value, const Place& packPlace) {
  const Place at = packPlace / fmt::format("symbol {}", name);
  if (!value.is_object()) at.fail("must be an object");
  rejectUnknown(value, {"steps", "labels", "children", "segments"}, at);
  ClipDef def;
  def.name = name;
  // Read first, because labels, segments and children are all checked against def.steps. Without
  // the field, ClipDef's default length applies to them.
  if (const json* steps = member(value, "steps")) {
    def.steps = integer(*steps, "steps", 1, std::numeric_limits<int>::max(), at);
  }
  if (const json* labels = member(value, "labels")) {
    if (!labels->is_object()) at.fail("'labels' must be an object");
    for (const auto& [label, step] : labels->items()) {
      // The field name is built as "labels.open", so an error points at the one label. Several
      // labels may share a step.
      def.labels.emplace(label, integer(step, fmt::format("labels.{}", label), 1, def.steps, at));
    }
  }
  if (const json* segments = member(value, "segments")) parseSegments(*segments, def, at);
  if (const json* children = member(value, "children")) {
    if (!children->is_array()) at.fail("'children' must be an array");
    for (std::size_t i = 0; i < children->size(); ++i) {
      def.children.push_back(parseChild((*children)[i], def.steps, at, i));
    }
  }
  return def;
}

// Gives exactly from at t = 0.
double lerp(double from, double to, double t) { return from + (to - from) * t; }

std::optional<double> blend(const std::optional<double>& from, const std::optional<double>& to,
                            double t) {
  // After fillForward() a numeric field is set in every key or in none, so for parsed keys this
  // covers fields that are not animated: empty stays empty.
  if (!from || !to) return from;
  return lerp(*from, *to, t);
}

}  // namespace

// Relies on keys sorted by step and filled forward, as parseChild() leaves them, so the one key
// found holds everything in force and no search further back is needed. It does not look at from
// and to; whether the child is present at the step is for the caller to decide.
KeyValues ChildDef::valuesAt(int step) const {
  KeyValues values;
  if (keys.empty()) return values;
  // The last key at or before `step`; before the first key its values apply.
  auto after = std::upper_bound(keys.begin(), keys.end(), step,
                                [](int s, const KeyDef& key) { return s < key.step; });
  // after is the first key beyond step. If that is the very first key, there is none before it to
  // step back to.
  const KeyDef& key = after == keys.begin() ? keys.front() : *(after - 1);
  // The values are positional and must follow the order in which KeyValues declares its members.
  values = {key.x, key.y, key.scaleX, key.scaleY, key.rotation, key.alpha, key.visible, key.show};
  // The earlier key's flag governs the stretch up to the next one. There is nothing to blend
  // before the first key or after the last, and exactly on a key its own values hold.
  if (key.tween && after != keys.end() && after != keys.begin() && step > key.step) {
    const KeyDef& next = *after;
    // With keys at steps 1 and 5 and x going from 0 to 40, step 3 gives t = 2 / 4 = 0.5 and x =
    // 20.
    const double t =
        static_cast<double>(step - key.step) / static_cast<double>(next.step - key.step);
    values.x = blend(key.x, next.x, t);
    values.y = blend(key.y, next.y, t);
    values.scaleX = blend(key.scaleX, next.scaleX, t);
    values.scaleY = blend(key.scaleY, next.scaleY, t);
    // Blended as a plain number, not along the shorter arc: 0 to 720 makes two full turns.
    // 'visible' and 'show' are not blended and hold the earlier key's value until the next key.
    values.rotation = blend(key.rotation, next.rotation, t);
    values.alpha = blend(key.alpha, next.alpha, t);
  }
  return values;
}

std::optional<int> ClipDef::stepOf(std::string_view label) const {
  const auto it = labels.find(label);
  if (it == labels.end()) return std::nullopt;
  return it->second;
}

// Finds the label with the highest step that is not beyond the given one. With "idle" at 1 and
// "open" at 10, step 7 gives "idle" and step 10 "open"; ahead of the first label the result is
// empty.
std::string ClipDef::labelAt(int step) const {
  const std::string* best = nullptr;
  // Works as "none yet" because parsed labels start at step 1. Among labels on the same step, the
  // strict comparison below keeps the first one met.
  int bestStep = 0;
  for (const auto& [label, at] : labels) {
    if (at <= step && at > bestStep) {
      best = &label;
      bestStep = at;
    }
  }
  return best != nullptr ? *best : std::string{};
}

// Matches the last step exactly; a step inside a segment gives null. Parsed segments do not
// overlap, so at most one can end at a given step. The pointer leads into this definition.
const SegmentDef* ClipDef::segmentEndingAt(int step) const {
  const auto it = std::find_if(segments.begin(), segments.end(),
                               [step](const SegmentDef& s) { return s.to == step; });
  return it == segments.end() ? nullptr : &*it;
}

// If several segments are marked, the first in file order is taken.
const SegmentDef* ClipDef::autoplaySegment() const {
  const auto it = std::find_if(segments.begin(), segments.end(),
                               [](const SegmentDef& s) { return s.autoplay; });
  return it == segments.end() ? nullptr : &*it;
}

// Reports a malformed colour by nullopt rather than by throwing, which leaves the wording of the
// error to the caller.
std::optional<render::Color> parseColor(std::string_view text) {
  constexpr std::size_t kRgb = 7;
  constexpr std::size_t kRgba = 9;
  constexpr float kMax = 255.0f;
  // The length is tested first, so text[0] is not read from an empty string.
  if ((text.size() != kRgb && text.size() != kRgba) || text[0] != '#') return std::nullopt;
  // Alpha starts at full, which is what a colour without its fourth pair keeps.
  float parts[4] = {0, 0, 0, kMax};
  // Seven characters give three rounds and nine give four. "#ff8000" yields 255, 128 and 0, which
  // become 1, about 0.502 and 0, with alpha 1.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    unsigned value = 0;
    const char* begin = text.data() + 1 + i * 2;
    const auto [end, error] = std::from_chars(begin, begin + 2, value, 16);
    // from_chars stops quietly at the first character it cannot use, so "1g" would read as 1;
    // requiring both characters to be consumed rejects it.
    if (error != std::errc{} || end != begin + 2) return std::nullopt;
    parts[i] = static_cast<float>(value);
  }
  return render::Color{parts[0] / kMax, parts[1] / kMax, parts[2] / kMax, parts[3] / kMax};
}

// Turns the document into definitions and throws ClipFormatError at the first fault. Either member
// may be missing and then adds nothing, and other top-level members are ignored. Names of sprites
// and symbols that children use are not looked up here; ClipLibrary::load() does that against the
// merged packs.
PackDefs parsePackDefs(const json& pack, std::string_view packName) {
  const Place at(fmt::format("pack {}", packName));
  if (!pack.is_object()) at.fail("pack.json must hold an object");
  PackDefs defs;
  if (const json* sprites = member(pack, "sprites")) {
    if (!sprites->is_object()) at.fail("'sprites' must be an object");
    for (const auto& [name, value] : sprites->items()) {
      defs.sprites.emplace(name, parseSprite(value, at / fmt::format("sprite {}", name)));
    }
  }
  if (const json* symbols = member(pack, "symbols")) {
    if (!symbols->is_object()) at.fail("'symbols' must be an object");
    for (const auto& [name, value] : symbols->items()) {
      defs.symbols.emplace(name, parseSymbol(name, value, at));
    }
  }
  return defs;
}

}  // namespace pelverine::display
