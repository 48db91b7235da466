/*
 * Reads one line of rule text into a condition, action, hint rule, drag path or drop. The text is
 * split into words up front, and a Cursor then moves over them from left to right while the reader
 * functions take what they recognise, without ever stepping back. Text that does not fit raises
 * SyntaxError, and the public readers refuse words left over at the end. Whether a flag, clip,
 * scene or icon exists is not checked here; the set of condition names is consulted just to tell a
 * named condition from a flag.
 */
#include "framework/rules/text_parser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <tuple>
#include <vector>

namespace pelverine::framework::rules {

namespace {

// Words with a meaning of their own; none may name a flag or a condition.
constexpr std::array<std::string_view, 13> kReserved = {"not", "and",   "or",     "holds", "scene",
                                                        "is",  "icon",  "before", "at",    "else",
                                                        "if",  "after", "->"};

// Slash and dot belong to names, so `main1/7` stays one word. The minus does not, so `3-5` becomes
// `3`, `-`, `5`, which the range after `include` relies on. The cast is needed because isalnum is
// undefined for negative char values.
bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '/' || c == '.';
}

// Splits rule text into words and the marks ( ) , : - ->.
std::vector<std::string> tokenize(std::string_view text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      ++i;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '>') {
      // The arrow is tested before the single minus; otherwise `->` would split and its `>` would
      // be refused as an unexpected character.
      tokens.emplace_back("->");
      i += 2;
    } else if (c == '(' || c == ')' || c == ',' || c == ':' || c == '-') {
      tokens.emplace_back(1, c);
      ++i;
    } else if (isNameChar(c)) {
      std::size_t end = i;
      while (end < text.size() && isNameChar(text[end])) ++end;
      // A name runs as far as it can, and marks end it without a space: `if p6: set t3` gives
      // `if`, `p6`, `:`, `set`, `t3`.
      tokens.emplace_back(text.substr(i, end - i));
      i = end;
    } else {
      // Splitting is finished before any reading starts, so a stray character is reported ahead of
      // an earlier mistake in the wording.
      throw SyntaxError("unexpected character '" + std::string(1, c) + "'");
    }
  }
  return tokens;
}

std::optional<int> toInt(std::string_view word) {
  int value = 0;
  const auto* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  // The whole word must be a number: `7a` stops short of the end and is refused, as are an empty
  // word and a value too large for int.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// A walk over the words of one piece of rule text.
class Cursor {
 public:
  // The words are copied out of the text, so the cursor does not depend on the caller's string
  // afterwards.
  explicit Cursor(std::string_view text) : tokens_(tokenize(text)) {}

  bool atEnd() const { return pos_ >= tokens_.size(); }
  bool peekIs(std::string_view word) const { return !atEnd() && tokens_[pos_] == word; }
  // Moves on only when the word matches, which lets the readers try one word after another at the
  // same place.
  bool accept(std::string_view word) {
    if (!peekIs(word)) return false;
    ++pos_;
    return true;
  }
  void expect(std::string_view word) {
    if (!accept(word)) throw SyntaxError("expected '" + std::string(word) + "'" + found());
  }
  std::string name(std::string_view what) {
    if (atEnd()) throw SyntaxError("expected " + std::string(what) + " at the end");
    const std::string& word = tokens_[pos_];
    // Tokens are never empty, so front() is valid here. The test keeps marks such as `(` or `:`
    // from being taken as names; a word of digits is accepted.
    if (!isNameChar(word.front())) throw SyntaxError("expected " + std::string(what) + found());
    for (std::string_view reserved : kReserved) {
      if (word == reserved) throw SyntaxError("expected " + std::string(what) + found());
    }
    ++pos_;
    return word;
  }
  int number(std::string_view what) {
    if (atEnd()) throw SyntaxError("expected " + std::string(what) + " at the end");
    const std::optional<int> value = toInt(tokens_[pos_]);
    if (!value) throw SyntaxError("expected " + std::string(what) + found());
    ++pos_;
    return *value;
  }
  StepRef step() {
    if (atEnd()) throw SyntaxError("expected a step at the end");
    // A number is tried first, so a label made only of digits cannot be written. `4` gives number
    // 4 with an empty label, and `open` gives number 0 with that label; an empty label is how
    // later code knows the number counts.
    if (const std::optional<int> value = toInt(tokens_[pos_])) {
      ++pos_;
      return StepRef{*value, {}};
    }
    return StepRef{0, name("a step number or label")};
  }
  void expectEnd() {
    if (!atEnd()) throw SyntaxError("unexpected '" + tokens_[pos_] + "'");
  }
  // The rest of the words, for a condition that runs to the end.
  std::size_t position() const { return pos_; }
  const std::vector<std::string>& tokens() const { return tokens_; }

 private:
  std::string found() const { return atEnd() ? " at the end" : ", found '" + tokens_[pos_] + "'"; }

  std::vector<std::string> tokens_;
  std::size_t pos_ = 0;
};

// Recursive descent over `or` (loosest), `and`, then `not` and atoms.
class ConditionReader {
 public:
  // The reader borrows the cursor and the name set, so both must outlive it. The line is stamped
  // on each node it makes, for use in later error reports.
  ConditionReader(Cursor& cursor, const NameSet& named, int line)
      : cursor_(cursor), named_(named), line_(line) {}

  // `a or b and not c` becomes an Or of a and an And of b and Not c. A lone operand comes back
  // without a wrapping node, and `a or b or c` gives one Or with three parts instead of a nested
  // pair.
  Condition readOr() {
    Condition first = readAnd();
    if (!cursor_.peekIs("or")) return first;
    Condition joined = node(Condition::Kind::Or);
    joined.parts.push_back(std::move(first));
    while (cursor_.accept("or")) joined.parts.push_back(readAnd());
    return joined;
  }

 private:
  // Operands are read by readUnary, which is what makes `and` bind tighter than `or`; an `or`
  // inside an operand needs parentheses.
  Condition readAnd() {
    Condition first = readUnary();
    if (!cursor_.peekIs("and")) return first;
    Condition joined = node(Condition::Kind::And);
    joined.parts.push_back(std::move(first));
    while (cursor_.accept("and")) joined.parts.push_back(readUnary());
    return joined;
  }

  // `not` takes only the next unary, so `not a and b` means (not a) and b. Parentheses start again
  // at readOr and leave no node of their own.
  Condition readUnary() {
    if (cursor_.accept("not")) {
      Condition negated = node(Condition::Kind::Not);
      negated.parts.push_back(readUnary());
      return negated;
    }
    if (cursor_.accept("(")) {
      Condition inner = readOr();
      cursor_.expect(")");
      return inner;
    }
    return readAtom();
  }

  Condition readAtom() {
    // `else` is reserved, so name() would refuse it further down; testing it here gives a message
    // that says where it belongs.
    if (cursor_.peekIs("else")) throw SyntaxError("'else' stands alone, as a list's last rule");
    if (cursor_.accept("holds")) {
      Condition atom = node(Condition::Kind::Holds);
      atom.a = cursor_.number("an icon number after 'holds'");
      return atom;
    }
    if (cursor_.accept("scene")) {
      cursor_.expect("is");
      Condition atom = node(Condition::Kind::SceneIs);
      atom.name = cursor_.name("a scene label");
      return atom;
    }
    if (cursor_.accept("icon")) {
      Condition atom = node(Condition::Kind::IconBefore);
      atom.a = cursor_.number("an icon number after 'icon'");
      cursor_.expect("before");
      atom.b = cursor_.number("an icon number after 'before'");
      return atom;
    }
    // The word is read before its meaning is known: a following `at` makes it a clip, so `door at
    // 3` tests a clip even when a condition is also called `door`.
    const std::string word = cursor_.name("a flag, a condition or a test");
    if (cursor_.accept("at")) {
      Condition atom = node(Condition::Kind::ClipAt);
      atom.name = word;
      atom.a = cursor_.number("a step number after 'at'");
      return atom;
    }
    // The lookup uses the word as written, before any short form is expanded, so a condition
    // called `p6` wins over the flag that `p6` would stand for.
    if (named_.contains(word)) {
      Condition atom = node(Condition::Kind::Named);
      atom.name = word;
      return atom;
    }
    Condition atom = node(Condition::Kind::Flag);
    atom.name = expandFlagName(word);
    return atom;
  }

  Condition node(Condition::Kind kind) const {
    Condition made;
    made.kind = kind;
    made.line = line_;
    return made;
  }

  Cursor& cursor_;
  const NameSet& named_;
  int line_;
};

Condition readCondition(Cursor& cursor, const NameSet& named, int line) {
  if (cursor.atEnd()) throw SyntaxError("missing condition");
  // Reading stops at the first word that cannot continue the condition. The caller then decides
  // what may follow, such as `:`, `->` or the end.
  return ConditionReader(cursor, named, line).readOr();
}

Action simple(Action::Kind kind, int line) {
  Action action;
  action.kind = kind;
  action.line = line;
  return action;
}

Action readAction(Cursor& cursor, const NameSet& named, int line);

// `if COND:` or `after N:`; the caller fills the body.
std::optional<Action> readBlockHead(Cursor& cursor, const NameSet& named, int line) {
  // Nothing is consumed when neither word matches, so readAction can go on testing the same word
  // as a plain action.
  if (cursor.accept("if")) {
    Action guarded = simple(Action::Kind::If, line);
    guarded.guard = readCondition(cursor, named, line);
    return guarded;
  }
  if (cursor.accept("after")) {
    Action delayed = simple(Action::Kind::After, line);
    const int delay = cursor.number("a delay in milliseconds after 'after'");
    if (delay < 0) throw SyntaxError("a delay cannot be negative");
    delayed.delayMs = delay;
    return delayed;
  }
  return std::nullopt;
}

Action readAction(Cursor& cursor, const NameSet& named, int line) {
  // Heads can be chained: `if a: after 500: set b` gives an If whose body is an After whose body
  // is the SetFlag. The colon is taken here and not in readBlockHead, because blockHead reads a
  // head that ends without one.
  if (std::optional<Action> block = readBlockHead(cursor, named, line)) {
    cursor.expect(":");
    block->body.push_back(readAction(cursor, named, line));
    return *block;
  }
  using K = Action::Kind;
  if (cursor.accept("set")) {
    Action action = simple(K::SetFlag, line);
    // Conditions expand flag names the same way, so `set t3` and a test of `t3` both speak of
    // obj_taken3.
    action.name = expandFlagName(cursor.name("a flag after 'set'"));
    return action;
  }
  if (cursor.accept("play")) {
    Action action = simple(K::Play, line);
    action.name = cursor.name("a clip after 'play'");
    cursor.expect("from");
    action.step = cursor.step();
    return action;
  }
  if (cursor.accept("stop")) {
    Action action = simple(K::StopAt, line);
    action.name = cursor.name("a clip after 'stop'");
    cursor.expect("at");
    action.step = cursor.step();
    return action;
  }
  if (cursor.accept("show") || cursor.accept("hide")) {
    // A successful accept has already moved past the word, so the one that matched is just behind
    // the cursor.
    const bool show = cursor.tokens()[cursor.position() - 1] == "show";
    Action action = simple(show ? K::Show : K::Hide, line);
    action.name = cursor.name("an element");
    return action;
  }
  if (cursor.accept("give") || cursor.accept("remove")) {
    const bool give = cursor.tokens()[cursor.position() - 1] == "give";
    Action action = simple(give ? K::Give : K::Remove, line);
    action.number = cursor.number("an icon number");
    return action;
  }
  if (cursor.accept("scene")) {
    Action action = simple(K::Scene, line);
    action.name = cursor.name("a scene label after 'scene'");
    return action;
  }
  if (cursor.accept("sound")) {
    Action action = simple(K::Sound, line);
    action.name = cursor.name("a sound name after 'sound'");
    return action;
  }
  if (cursor.accept("run")) {
    Action action = simple(K::Run, line);
    action.name = cursor.name("the name of a run after 'run'");
    return action;
  }
  struct Bare {
    std::string_view word;
    K kind;
  };
  constexpr std::array<Bare, 5> kBare = {{{"lock", K::Lock},
                                          {"unlock", K::Unlock},
                                          {"refresh", K::Refresh},
                                          {"missions", K::Missions},
                                          {"removel", K::Removel}}};
  // Whole words are compared, so `unlock` is not taken for `lock` and the order of the table does
  // not matter.
  for (const Bare& bare : kBare) {
    if (cursor.accept(bare.word)) return simple(bare.kind, line);
  }
  throw SyntaxError(cursor.atEnd() ? "missing action"
                                   : "unknown action '" + cursor.tokens()[cursor.position()] + "'");
}

// `scene main1/7`: a label and a marker step joined by the last slash.
std::pair<std::string, int> sceneMarker(const std::string& word) {
  // Splitting at the last slash lets the label contain slashes: `main/1/7` gives label `main/1`
  // and marker 7.
  const std::size_t slash = word.rfind('/');
  const std::optional<int> marker =
      slash == std::string::npos ? std::nullopt : toInt(std::string_view(word).substr(slash + 1));
  // `main1` has no marker, `main1/` has an empty one and `/7` has no label; all three are refused.
  if (!marker || slash == 0)
    throw SyntaxError("expected SCENE/MARKER after 'scene', found '" + word + "'");
  return {word.substr(0, slash), *marker};
}

// Reads an optional move ending in a comma, then one kind of hint, then an optional `marked`, as
// in `go hall, item 4 path 2 marked`. It also checks for the end, so a hint has to be the last
// thing in its text.
Hint readHint(Cursor& cursor) {
  Hint hint;
  if (cursor.accept("go")) {
    // `back` is tested before a scene label, so a scene with that label cannot be the target of
    // `go`.
    if (cursor.accept("back")) {
      hint.move = Hint::Move::Back;
    } else {
      hint.move = Hint::Move::Go;
      hint.moveTo = cursor.name("a scene label after 'go'");
    }
    cursor.expect(",");
  } else if (cursor.accept("close")) {
    hint.move = Hint::Move::Close;
    cursor.expect(",");
  }
  if (cursor.accept("scene")) {
    hint.kind = Hint::Kind::Scene;
    std::tie(hint.scene, hint.number) = sceneMarker(cursor.name("SCENE/MARKER"));
  } else if (cursor.accept("card")) {
    hint.kind = Hint::Kind::Card;
    hint.number = cursor.number("a card number");
  } else if (cursor.accept("item")) {
    hint.kind = Hint::Kind::Item;
    hint.number = cursor.number("an icon number");
    // Without `path` the field stays unset, which differs from any step number and makes the rule
    // check skip it.
    if (cursor.accept("path")) hint.path = cursor.number("a path step");
  } else if (cursor.accept("nav")) {
    hint.kind = Hint::Kind::Nav;
    hint.number = cursor.number("a navigation marker step");
  } else if (cursor.accept("leave")) {
    hint.kind = Hint::Kind::Leave;
  } else {
    throw SyntaxError("expected a hint: scene, card, item, nav or leave");
  }
  if (cursor.accept("marked")) hint.marked = true;
  cursor.expectEnd();
  return hint;
}

}  // namespace

std::string expandFlagName(const std::string& name) {
  // A number, or a number and one letter for a flag of the level's own that
  // stands beside a family's member (p6a, c11a).
  std::string_view digits = std::string_view(name).substr(std::min<std::size_t>(1, name.size()));
  // Drops one trailing lowercase letter for the number test only. For `p6a` the digits become `6`,
  // while for `pa` the lone letter stays, fails the test and the name is returned unchanged.
  if (digits.size() > 1 && digits.back() >= 'a' && digits.back() <= 'z') digits.remove_suffix(1);
  // Full names fail this test, so expanding a name twice changes nothing more: `puzzlesolved6` is
  // returned as it is.
  if (digits.empty() || !toInt(digits)) return name;
  // Taken from the name and not from the digits, so the letter survives: `p6a` becomes
  // `puzzlesolved6a`, and `c3` becomes `Clue3_saw`.
  const std::string number = name.substr(1);
  switch (name.front()) {
    case 't':
      return "obj_taken" + number;
    case 'h':
      return "obj_hit" + number;
    case 'p':
      return "puzzlesolved" + number;
    case 'o':
      return "open" + number;
    case 'c':
      return "Clue" + number + "_saw";
    default:
      return name;
  }
}

Condition TextParser::condition(std::string_view text, int line) const {
  Cursor cursor(text);
  if (cursor.accept("else")) {
    cursor.expectEnd();
    // Only the line is filled in, so a default Condition has to be one that always holds; the
    // `else` form of hintRule relies on the same default.
    Condition always;
    always.line = line;
    return always;
  }
  Condition parsed = readCondition(cursor, named_, line);
  cursor.expectEnd();
  return parsed;
}

Action TextParser::action(std::string_view text, int line) const {
  Cursor cursor(text);
  Action parsed = readAction(cursor, named_, line);
  cursor.expectEnd();
  return parsed;
}

Action TextParser::blockHead(std::string_view text, int line) const {
  Cursor cursor(text);
  std::optional<Action> head = readBlockHead(cursor, named_, line);
  if (!head) throw SyntaxError("a block opens with 'if COND' or 'after N'");
  // A colon left in the text is refused here, so the caller must pass the head without it.
  cursor.expectEnd();
  return *head;
}

// An `include` line returns early with no hint of its own. The other two forms differ in the
// arrow: `p6 -> leave` needs one, `else leave` has none.
HintRule TextParser::hintRule(std::string_view text, int line) const {
  Cursor cursor(text);
  HintRule rule;
  rule.line = line;
  rule.condition.line = line;
  if (cursor.accept("include")) {
    // include NAME [FIRST[-LAST]] [without N, ...] [back N, ...] [if COND]
    rule.include = cursor.name("the name of a shared run after 'include'");
    // After the run's name, anything but the end or one of these three words is read as a rule
    // number, so a misspelt word is reported as a missing number.
    if (!cursor.atEnd() && !cursor.peekIs("if") && !cursor.peekIs("without") &&
        !cursor.peekIs("back")) {
      rule.firstRule = cursor.number("a rule number of the shared run");
      // `3-5` gives rules 3 to 5 and `3` alone gives 3 to 3. With no number both fields keep their
      // defaults.
      rule.lastRule = cursor.accept("-") ? cursor.number("the last rule number") : rule.firstRule;
      if (rule.firstRule < 1 || rule.lastRule < rule.firstRule) {
        throw SyntaxError(
            "a range of rules runs from a first rule, counted from 1, to a later one");
      }
    }
    const auto ruleNumbers = [&](std::string_view word) {
      std::vector<int> numbers;
      // The loop body runs before the comma is tested, so the word must be followed by at least
      // one number: `without 2, 4` gives 2 and 4, and a comma with nothing after it is an error.
      do {
        numbers.push_back(cursor.number("a rule number after '" + std::string(word) + "'"));
        if (numbers.back() < 1) throw SyntaxError("rules are counted from 1");
      } while (cursor.accept(","));
      return numbers;
    };
    // The order of the three parts is fixed: `back` written before `without` leaves words over and
    // fails at expectEnd.
    if (cursor.accept("without")) rule.without = ruleNumbers("without");
    if (cursor.accept("back")) rule.back = ruleNumbers("back");
    if (cursor.accept("if")) rule.includeIf = readCondition(cursor, named_, line);
    cursor.expectEnd();
    return rule;
  }
  if (!cursor.accept("else")) {
    rule.condition = readCondition(cursor, named_, line);
    cursor.expect("->");
  }
  rule.hint = readHint(cursor);
  return rule;
}

DragPath TextParser::dragPath(std::string_view text, int line) const {
  Cursor cursor(text);
  DragPath path;
  path.line = line;
  cursor.expect("item");
  path.icon = cursor.number("an icon number");
  cursor.expect("in");
  // Labels run up to `if` or the arrow, and the comma between them is optional, so `hall, attic`
  // and `hall attic` read alike.
  while (!cursor.atEnd() && !cursor.peekIs("if") && !cursor.peekIs("->")) {
    path.scenes.push_back(cursor.name("a scene label"));
    cursor.accept(",");
  }
  if (path.scenes.empty()) throw SyntaxError("a drag path names at least one scene");
  if (cursor.accept("if")) path.condition = readCondition(cursor, named_, line);
  cursor.expect("->");
  cursor.expect("path");
  path.step = cursor.number("a path step");
  if (cursor.accept("end")) path.end = true;
  cursor.expectEnd();
  return path;
}

// The parts come in a fixed order, as in `on hole gate door sets p6 keeps if h2`. The optional
// ones that are left out keep their defaults, and an empty gate means there is none to wait for.
DropAlternative TextParser::dropAlternative(std::string_view text, int line) const {
  Cursor cursor(text);
  DropAlternative alternative;
  alternative.line = line;
  cursor.expect("on");
  alternative.hit = cursor.name("the element the item must touch");
  if (cursor.accept("gate")) alternative.gate = cursor.name("a gate element");
  cursor.expect("sets");
  alternative.flag = expandFlagName(cursor.name("a flag after 'sets'"));
  if (cursor.accept("keeps")) alternative.keepsItem = true;
  if (cursor.accept("if")) alternative.condition = readCondition(cursor, named_, line);
  cursor.expectEnd();
  return alternative;
}

DropRule TextParser::dropHead(std::string_view text, int line) const {
  Cursor cursor(text);
  DropRule rule;
  rule.line = line;
  cursor.expect("drop");
  rule.icon = cursor.number("an icon number after 'drop'");
  cursor.expect("in");
  rule.scene = cursor.name("a scene label");
  // With `first of` the rule comes back without alternatives, and the caller has to add them from
  // the list that follows.
  if (cursor.accept("first")) {
    cursor.expect("of");
    cursor.expectEnd();
    return rule;
  }
  // The rest is the single alternative's own words.
  std::string rest;
  // The remaining words are joined with spaces and read afresh, which splits them into the same
  // words again. If nothing follows the scene, the text is empty and dropAlternative reports the
  // missing `on`.
  for (std::size_t i = cursor.position(); i < cursor.tokens().size(); ++i) {
    rest += cursor.tokens()[i];
    rest += ' ';
  }
  rule.alternatives.push_back(dropAlternative(rest, line));
  return rule;
}

}  // namespace pelverine::framework::rules
