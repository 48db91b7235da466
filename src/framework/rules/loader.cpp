/*
 * Turns the YAML texts of a level's rule files into one merged LevelRules and a single sorted list
 * of faults. All texts are loaded as YAML trees first, so that the names of conditions can be
 * gathered from the whole set before any rule notation is parsed. FileReader then fills the shared
 * tables one file at a time, handing the single lines to TextParser. Cycles and missing runs are
 * looked for only once the tables are merged, and IncludeExpander comes last and rewrites the hint
 * lists in place. The stages append to the same error list and carry on, so a later stage has to
 * cope with tables that lack the entries an earlier one refused.
 */
#include "framework/rules/loader.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "framework/rules/text_parser.h"

namespace pelverine::framework::rules {

// The message takes part in the comparison so that equal errors end up next to each other; the
// removal of duplicates in loadRules relies on that.
void sortErrors(std::vector<RuleError>& errors) {
  std::sort(errors.begin(), errors.end(), [](const RuleError& a, const RuleError& b) {
    return std::tie(a.file, a.line, a.message) < std::tie(b.file, b.line, b.message);
  });
}

namespace {

// The stage a path point must lie on, in stage units.
constexpr double kStageWidth = 1280;
// The fault message in readPathPoints spells out both stage sizes in words, so a change here has
// to be made there too.
constexpr double kStageHeight = 720;

// yaml-cpp counts lines from 0, while RuleError counts from 1.
int lineOf(const YAML::Node& node) { return node.Mark().line + 1; }

// Reads a key as a whole number, or gives none if any of the text is left over. "12" gives 12;
// "12b" stops at the b and gives none, as do an empty key and a number too large for an int.
std::optional<int> keyNumber(const std::string& key) {
  int value = 0;
  const auto* end = key.data() + key.size();
  const auto [ptr, ec] = std::from_chars(key.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Reads the sections of one file into the shared LevelRules.
class FileReader {
 public:
  // Keeps references to the parser, the rules and the errors, so these must outlive the reader.
  // loadRules makes one reader per file over the same rules and errors, which is how the files are
  // merged.
  FileReader(std::string file, const TextParser& parser, LevelRules& rules,
             std::vector<RuleError>& errors)
      : file_(std::move(file)), parser_(parser), rules_(rules), errors_(errors) {}

  // Hands each section to its reader. An empty file is no fault, and an unknown or badly named
  // section costs only itself. The order of sections does not matter, because condition names are
  // known beforehand and references between runs are checked after all files are read.
  void read(const YAML::Node& root) {
    if (root.IsNull()) return;
    if (!root.IsMap()) return fail(lineOf(root), "a rule file is a map of sections");
    for (const auto& entry : root) {
      if (!entry.first.IsScalar()) {
        fail(lineOf(entry.first), "a section is named by a word");
        continue;
      }
      const std::string section = entry.first.Scalar();
      const YAML::Node& body = entry.second;
      if (section == "conditions")
        readConditions(body);
      else if (section == "runs")
        readNamedMap(body, "run", [this](const std::string& name, const YAML::Node& n) {
          define(rules_.runs, name, hook(n), n);
        });
      else if (section == "start") {
        // The rule files are read as one set: a second start list would
        // silently replace the first.
        if (!rules_.start.file.empty()) {
          fail(lineOf(entry.first),
               "'start' is defined twice (first in " + rules_.start.file + ")");
        } else {
          // hook() records the file even when the action list is empty, and the test above uses
          // that file name as the sign that a start list was already given.
          rules_.start = hook(body);
        }
      } else if (section == "clips")
        readClips(body);
      else if (section == "solved")
        readNumbered(body, rules_.solved, "puzzle number");
      else if (section == "released")
        readNumbered(body, rules_.released, "icon number");
      else if (section == "pickups")
        readPickups(body);
      else if (section == "drops")
        readDrops(body);
      else if (section == "hints")
        readHintLists(body, rules_.hints, "scene");
      else if (section == "shared")
        readHintLists(body, rules_.hintRuns, "shared run");
      else if (section == "paths")
        readPaths(body);
      else if (section == "pathPoints")
        readPathPoints(body);
      else if (section == "navMarkers")
        readMarkers(body, rules_.navMarkers);
      else if (section == "sceneMarkers")
        readMarkers(body, rules_.sceneMarkers);
      else
        fail(lineOf(entry.first), "unknown section '" + section + "'");
    }
  }

 private:
  void fail(int line, std::string message) { errors_.push_back({file_, line, std::move(message)}); }

  // Runs `parse`, turning a notation fault into an error at `line`.
  template <typename Parse>
  void guarded(int line, Parse&& parse) {
    // Catching here limits the damage of a fault to the entry being parsed: the caller's loop goes
    // on with the next one. Guards nest, and the innermost one reports, with its own more exact
    // line.
    try {
      parse();
    } catch (const SyntaxError& error) {
      fail(line, error.what());
    } catch (const YAML::Exception& error) {
      // Uses msg rather than what(), because yaml-cpp's what() puts its own line and column in
      // front of the text.
      fail(line, error.msg);
    }
  }

  // Adds a named entry, keeping the first definition and reporting a later one. The value has been
  // parsed by the time this is called, so faults inside a refused duplicate are reported as well.
  template <typename Map, typename Value>
  void define(Map& map, const std::string& name, Value value, const YAML::Node& at) {
    if (map.contains(name)) return fail(lineOf(at), "'" + name + "' is defined twice");
    map.emplace(name, std::move(value));
  }

  template <typename Each>
  void readNamedMap(const YAML::Node& body, std::string_view what, Each&& each) {
    if (!body.IsMap()) return fail(lineOf(body), "expected a map of " + std::string(what) + "s");
    for (const auto& entry : body) {
      // The guard covers the conversion of the key too, so a key that cannot be read as text is
      // reported and its entry skipped.
      guarded(lineOf(entry.first), [&] { each(entry.first.as<std::string>(), entry.second); });
    }
  }

  void readConditions(const YAML::Node& body) {
    readNamedMap(body, "condition", [this](const std::string& name, const YAML::Node& text) {
      const int line = lineOf(text);
      if (!text.IsScalar()) return fail(line, "condition '" + name + "' is written as one line");
      NamedCondition named{parser_.condition(text.as<std::string>(), line), file_, line};
      // 'else' parses to the kind Always, which has a meaning only as an entry in a list, not
      // under a name of its own.
      if (named.condition.kind == Condition::Kind::Always) {
        return fail(line, "condition '" + name + "' cannot be 'else'");
      }
      define(rules_.conditions, name, std::move(named), text);
    });
  }

  // An action list: one line, or a sequence of lines and `if`/`after` blocks.
  ActionList actions(const YAML::Node& node) {
    ActionList list;
    if (node.IsNull()) return list;
    if (node.IsScalar()) {
      // Guards the one action by itself, so that a fault in it leaves an empty list instead of an
      // exception that would lose the whole hook.
      guarded(lineOf(node),
              [&] { list.push_back(parser_.action(node.as<std::string>(), lineOf(node))); });
      return list;
    }
    if (!node.IsSequence()) {
      fail(lineOf(node), "expected an action or a list of actions");
      return list;
    }
    for (const YAML::Node& item : node) {
      // A block such as 'if COND' is written as a map with one key: the key is the head and the
      // value is the body. Two keys in one list item would leave it open which body comes first,
      // so that form falls through to the fault below.
      if (item.IsMap() && item.size() == 1) {
        const auto entry = *item.begin();
        const int line = lineOf(entry.first);
        guarded(line, [&] {
          // The head is parsed before the body. If the head is faulty the exception skips the
          // body, so faults within it come to light only once the head is right. The body goes
          // through actions() again, so blocks may nest.
          Action block = parser_.blockHead(entry.first.as<std::string>(), line);
          block.body = actions(entry.second);
          list.push_back(std::move(block));
        });
      } else if (item.IsScalar()) {
        guarded(lineOf(item),
                [&] { list.push_back(parser_.action(item.as<std::string>(), lineOf(item))); });
      } else {
        fail(lineOf(item), "expected an action, or one 'if COND' or 'after N' block");
      }
    }
    return list;
  }

  // Stamps the list with the file being read. checkRuns needs this later to place a fault, as an
  // action carries only its line.
  ActionHook hook(const YAML::Node& node) { return ActionHook{actions(node), file_, lineOf(node)}; }

  void readNumbered(const YAML::Node& body, std::map<int, ActionHook>& into,
                    std::string_view what) {
    readNamedMap(body, what, [&](const std::string& key, const YAML::Node& node) {
      const std::optional<int> number = keyNumber(key);
      if (!number)
        return fail(lineOf(node), "expected a " + std::string(what) + ", found '" + key + "'");
      // The test is on the number, not on the text of the key, so '7' and '07' count as the same
      // entry. The table is shared by all files, so a repeat in another file is caught too.
      if (into.contains(*number)) return fail(lineOf(node), "'" + key + "' is defined twice");
      into.emplace(*number, hook(node));
    });
  }

  void readClips(const YAML::Node& body) {
    readNamedMap(body, "clip", [this](const std::string& clip, const YAML::Node& node) {
      if (!node.IsMap()) return fail(lineOf(node), "clip '" + clip + "' takes a map of steps");
      // Finds the clip or creates it, so a clip's hooks may be spread over several files.
      ClipHooks& hooks = rules_.clips[clip];
      for (const auto& entry : node) {
        const auto key = entry.first.as<std::string>();
        // The word 'created' is tested first, then whole numbers, and what remains is a label:
        // '12' is step 12, while '12b' is a label.
        if (key == "created")
          hooks.created = hook(entry.second);
        else if (const std::optional<int> step = keyNumber(key))
          hooks.steps[*step] = hook(entry.second);
        else
          hooks.labels[key] = hook(entry.second);
      }
    });
  }

  void readPickups(const YAML::Node& body) {
    readNamedMap(body, "pick-up", [this](const std::string& key, const YAML::Node& node) {
      const std::optional<int> object = keyNumber(key);
      if (!object) return fail(lineOf(node), "expected an object number, found '" + key + "'");
      if (!node.IsMap()) return fail(lineOf(node), "a pick-up takes before, after or landing");
      // Like a clip, a pick-up may be met again in another file, and its moments then gather in
      // the same entry.
      PickupHooks& hooks = rules_.pickups[*object];
      for (const auto& entry : node) {
        const auto phase = entry.first.as<std::string>();
        if (phase == "before")
          hooks.before = hook(entry.second);
        else if (phase == "after")
          hooks.after = hook(entry.second);
        else if (phase == "landing")
          hooks.landing = hook(entry.second);
        else
          fail(lineOf(entry.first), "unknown pick-up moment '" + phase + "'");
      }
    });
  }

  // A drop is a map of one entry: its head, then its response or, after
  // `first of`, its list of alternatives.
  void readDrops(const YAML::Node& body) {
    if (!body.IsSequence()) return fail(lineOf(body), "drops are a list");
    for (const YAML::Node& item : body) {
      if (!item.IsMap() || item.size() != 1) {
        fail(lineOf(item), "a drop reads 'drop ICON in SCENE ...: response'");
        continue;
      }
      const auto entry = *item.begin();
      const int line = lineOf(entry.first);
      guarded(line, [&] {
        // dropHead tells the two forms apart by what it returns: a plain drop comes back with one
        // alternative that still lacks its response, while 'first of' comes back with none, to be
        // filled from the list below.
        DropRule rule = parser_.dropHead(entry.first.as<std::string>(), line);
        rule.file = file_;
        if (!rule.alternatives.empty()) {
          rule.alternatives.front().response = actions(entry.second);
        } else if (!entry.second.IsSequence() || entry.second.size() == 0) {
          return fail(line, "'first of' is followed by a list of alternatives");
        } else {
          // A faulty alternative is reported by its own guard and left out, and the drop keeps the
          // others in their written order.
          for (const YAML::Node& option : entry.second) readAlternative(option, rule);
        }
        // Drops are tested in the order of this vector, so both the order of sources and the order
        // within a file matter.
        rules_.drops.push_back(std::move(rule));
      });
    }
  }

  void readAlternative(const YAML::Node& option, DropRule& rule) {
    if (!option.IsMap() || option.size() != 1) {
      return fail(lineOf(option), "an alternative reads 'on HIT ... sets FLAG: response'");
    }
    const auto entry = *option.begin();
    const int line = lineOf(entry.first);
    guarded(line, [&] {
      DropAlternative alternative = parser_.dropAlternative(entry.first.as<std::string>(), line);
      alternative.response = actions(entry.second);
      rule.alternatives.push_back(std::move(alternative));
    });
  }

  void readHintLists(const YAML::Node& body, std::map<std::string, HintList, std::less<>>& into,
                     std::string_view what) {
    readNamedMap(body, what, [&](const std::string& name, const YAML::Node& node) {
      if (!node.IsSequence()) return fail(lineOf(node), "hints for '" + name + "' are a list");
      HintList list;
      for (const YAML::Node& item : node) {
        const int line = lineOf(item);
        guarded(line, [&] {
          // Thrown rather than passed to fail(), so that the guard reports it at the item's line
          // and the rest of the list is still read.
          if (!item.IsScalar()) throw SyntaxError("a hint rule is one line");
          HintRule rule = parser_.hintRule(item.as<std::string>(), line);
          rule.file = file_;
          list.push_back(std::move(rule));
        });
      }
      // The last rule is left out of the loop because 'else' is allowed there. With i + 1 < size,
      // an empty list needs no special case, where size - 1 would wrap around. Inclusions are
      // passed over, since the rules they stand for are put in only later by IncludeExpander.
      for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i].include.empty() && list[i].condition.kind == Condition::Kind::Always) {
          fail(list[i].line, "'else' may only be the last rule of '" + name + "'");
        }
      }
      define(into, name, std::move(list), node);
    });
  }

  void readPaths(const YAML::Node& body) {
    if (!body.IsSequence()) return fail(lineOf(body), "paths are a list");
    for (const YAML::Node& item : body) {
      const int line = lineOf(item);
      guarded(line, [&] {
        if (!item.IsScalar()) throw SyntaxError("a drag path is one line");
        DragPath path = parser_.dragPath(item.as<std::string>(), line);
        path.file = file_;
        // The paths of all files form one list that is searched in this order, so a row's place in
        // it matters.
        rules_.paths.push_back(std::move(path));
      });
    }
  }

  // navMarkers / sceneMarkers: {N: ELEMENT or [ELEMENT, ...]}.
  void readMarkers(const YAML::Node& body, std::map<int, std::vector<std::string>>& into) {
    if (!body.IsMap()) return fail(lineOf(body), "markers are a map of marker numbers");
    for (const auto& entry : body) {
      const int line = lineOf(entry.first);
      guarded(line, [&] {
        const int marker = entry.first.as<int>();
        std::vector<std::string> names;
        if (entry.second.IsScalar()) {
          names.push_back(entry.second.as<std::string>());
        } else if (entry.second.IsSequence()) {
          for (const auto& name : entry.second) names.push_back(name.as<std::string>());
        }
        // Names are still empty here when the value was null, a map or an empty list, so this one
        // test refuses all three.
        if (names.empty()) throw SyntaxError("a marker names an element or a list of elements");
        // emplace leaves an existing entry alone, so the first file's marker stays and only the
        // repeat is reported.
        if (!into.emplace(marker, std::move(names)).second) {
          throw SyntaxError("marker " + std::to_string(marker) + " is given twice");
        }
      });
    }
  }

  // pathPoints: {STEP: [X, Y]}, in stage units.
  void readPathPoints(const YAML::Node& body) {
    if (!body.IsMap()) return fail(lineOf(body), "path points are a map of path steps");
    for (const auto& entry : body) {
      const int line = lineOf(entry.first);
      guarded(line, [&] {
        // A key or coordinate that is no number makes as<> throw a yaml-cpp exception, which the
        // guard reports at this entry's line.
        const int step = entry.first.as<int>();
        const YAML::Node& at = entry.second;
        if (!at.IsSequence() || at.size() != 2) {
          throw SyntaxError("a path point is [X, Y] in stage units");
        }
        PathPoint point{at[0].as<double>(), at[1].as<double>(), file_, line};
        // The edges belong to the stage: [1280, 720] is accepted, [1281, 720] is not.
        if (point.x < 0 || point.x > kStageWidth || point.y < 0 || point.y > kStageHeight) {
          throw SyntaxError("a path point lies on the stage, within 1280 by 720");
        }
        if (!rules_.pathPoints.emplace(step, std::move(point)).second) {
          throw SyntaxError("path " + std::to_string(step) + " has two points");
        }
      });
    }
  }

  std::string file_;
  const TextParser& parser_;
  LevelRules& rules_;
  std::vector<RuleError>& errors_;
};

// Names of all named conditions, gathered before anything is parsed so that
// a bare word can be told from a flag wherever it is defined.
NameSet conditionNames(const std::vector<std::pair<std::string, YAML::Node>>& roots) {
  // Takes names by their keys alone, without looking at the definitions. A condition whose text is
  // faulty is therefore still known as a condition, and its uses are not mistaken for flags.
  NameSet names;
  for (const auto& [file, root] : roots) {
    if (!root.IsMap()) continue;
    for (const auto& section : root) {
      // Keys that are no words are reported by the file's reader.
      if (section.first.as<std::string>("") != "conditions" || !section.second.IsMap()) continue;
      for (const auto& entry : section.second) {
        if (entry.first.IsScalar()) names.insert(entry.first.Scalar());
      }
    }
  }
  return names;
}

// Reports every named condition that reaches itself, once per cycle member.
void checkConditionCycles(const LevelRules& rules, std::vector<RuleError>& errors) {
  // Searches from each condition in turn through the names it uses. Only a way back to the
  // starting name counts: if a uses b and b uses a, both are reported, but a condition c that uses
  // a is not, as it lies outside the cycle.
  for (const auto& [name, named] : rules.conditions) {
    std::set<std::string, std::less<>> seen;
    // The views point into the names held by the rules, so the rules must not change during the
    // search.
    std::vector<std::string_view> pending;
    named.condition.forEachLeaf([&](const Condition& leaf) {
      if (leaf.kind == Condition::Kind::Named) pending.push_back(leaf.name);
    });
    bool cyclic = false;
    while (!pending.empty() && !cyclic) {
      const std::string_view next = pending.back();
      pending.pop_back();
      if (next == name) cyclic = true;
      // Follows each name once. Without this, a search that enters a cycle its own start is not
      // part of would never end.
      if (!seen.insert(std::string(next)).second) continue;
      const auto found = rules.conditions.find(next);
      // A name can be known but have no entry, if its definition was refused while reading. That
      // fault is already reported.
      if (found == rules.conditions.end()) continue;
      found->second.condition.forEachLeaf([&](const Condition& leaf) {
        if (leaf.kind == Condition::Kind::Named) pending.push_back(leaf.name);
      });
    }
    if (cyclic)
      errors.push_back({named.file, named.line, "condition '" + name + "' depends on itself"});
  }
}

// `run NAME` must name a defined run; runs must not reach themselves.
void checkRuns(const LevelRules& rules, std::vector<RuleError>& errors) {
  // A std::function, because the lambda has to call itself. The stack holds the runs entered on
  // the way to the current list, not every run seen, so using the same run twice side by side is
  // no fault.
  std::function<void(const ActionList&, const std::string&, std::vector<std::string>&)> walk;
  walk = [&](const ActionList& list, const std::string& file, std::vector<std::string>& stack) {
    for (const Action& action : list) {
      // Bodies of 'if' and 'after' blocks are walked with the same stack, so a run that starts
      // itself again from within a delayed block is refused as well.
      walk(action.body, file, stack);
      if (action.kind != Action::Kind::Run) continue;
      const auto found = rules.runs.find(action.name);
      if (found == rules.runs.end()) {
        errors.push_back({file, action.line, "no run named '" + action.name + "'"});
      } else if (std::find(stack.begin(), stack.end(), action.name) != stack.end()) {
        errors.push_back({file, action.line, "run '" + action.name + "' runs itself"});
      } else {
        stack.push_back(action.name);
        // The walk goes on with the file of the called run, since its action lines count in that
        // file. With a running b and b running a, the walk from a reports the line in b that runs
        // a again.
        walk(found->second.actions, found->second.file, stack);
        stack.pop_back();
      }
    }
  };
  auto check = [&](const ActionHook& hook) {
    std::vector<std::string> stack;
    walk(hook.actions, hook.file, stack);
  };
  check(rules.start);
  for (const auto& [name, hook] : rules.runs) {
    // The run's own name is on the stack from the beginning, so a run that calls itself directly
    // is caught at its first step.
    std::vector<std::string> stack{name};
    walk(hook.actions, hook.file, stack);
  }
  for (const auto& [clip, hooks] : rules.clips) {
    check(hooks.created);
    for (const auto& [step, hook] : hooks.steps) check(hook);
    for (const auto& [label, hook] : hooks.labels) check(hook);
  }
  for (const auto& [number, hook] : rules.solved) check(hook);
  for (const auto& [number, hook] : rules.released) check(hook);
  for (const auto& [number, hooks] : rules.pickups) {
    check(hooks.before);
    check(hooks.after);
    check(hooks.landing);
  }
  for (const DropRule& drop : rules.drops) {
    for (const DropAlternative& alternative : drop.alternatives) {
      std::vector<std::string> stack;
      // Alternatives carry no file name of their own; the one of their drop is used.
      walk(alternative.response, drop.file, stack);
    }
  }
}

// Replaces every `include` by the rules it stands for, so that a loaded list
// or run holds rules only and a rule number counts the rules of a run with
// those of the runs it includes in place. Reports inclusions of a missing
// run, of a run that includes itself, and numbers of rules a run lacks.
class IncludeExpander {
 public:
  IncludeExpander(LevelRules& rules, std::vector<RuleError>& errors)
      : rules_(rules), errors_(errors) {}

  void run() {
    // expand() builds a new list, so assigning it over the one it read from does no harm.
    for (auto& [scene, list] : rules_.hints) list = expand(list);
    // Expands the runs that no scene includes too, so that their faults are also reported. The
    // results are kept in done_ and written back only in the loop below.
    for (const auto& [name, list] : rules_.hintRuns) expandedRun(name);
    // A run that includes itself is left as far as it could be expanded.
    for (auto& [name, list] : rules_.hintRuns) {
      if (const auto found = done_.find(name); found != done_.end()) list = found->second;
    }
  }

 private:
  // The run's rules, expanded once; null for a run that is missing or is
  // being expanded (an inclusion of itself).
  const HintList* expandedRun(const std::string& name) {
    // Because the result is kept, a run included in many places is expanded once and its faults
    // are reported once.
    if (const auto found = done_.find(name); found != done_.end()) return &found->second;
    const auto source = rules_.hintRuns.find(name);
    // A name in open_ is one whose expansion is still under way, so meeting it again means a
    // cycle. If a includes b and b includes a, starting from a puts the fault on the line in b,
    // and b is kept without the rules of a.
    if (source == rules_.hintRuns.end() || open_.contains(name)) return nullptr;
    open_.insert(name);
    HintList expanded = expand(source->second);
    open_.erase(name);
    // The pointer stays valid while further runs are added, because a std::map does not move its
    // entries.
    return &done_.emplace(name, std::move(expanded)).first->second;
  }

  HintList expand(const HintList& list) {
    HintList out;
    for (const HintRule& rule : list) {
      if (rule.include.empty()) {
        out.push_back(rule);
        continue;
      }
      // expandedRun() returns null for two different reasons; this tells a missing run from one
      // that includes itself, for the message.
      const bool known = rules_.hintRuns.contains(rule.include);
      const HintList* run = expandedRun(rule.include);
      if (run == nullptr) {
        fail(rule, known ? "shared run '" + rule.include + "' includes itself"
                         : "no shared run named '" + rule.include + "'");
        continue;
      }
      include(rule, *run, out);
    }
    return out;
  }

  // Appends the chosen rules of an already expanded run to out. Numbers count from 1 over the
  // expanded rules: with 5 rules, 2..4 takes the second to the fourth, and 0 and 0 take 1..5. An
  // empty run taken whole gives first 1 and last 0, so nothing is added.
  void include(const HintRule& rule, const HintList& run, HintList& out) {
    const int size = static_cast<int>(run.size());
    const int first = rule.firstRule > 0 ? rule.firstRule : 1;
    const int last = rule.firstRule > 0 ? rule.lastRule : size;
    // Refuses the whole inclusion. From here on last is at most size, so a number that passes
    // taken() is a valid index once 1 is subtracted.
    if (last > size) {
      return fail(rule,
                  "shared run '" + rule.include + "' has only " + std::to_string(size) + " rules");
    }
    const auto taken = [&](int number) { return number >= first && number <= last; };
    for (const std::vector<int>* numbers : {&rule.without, &rule.back}) {
      for (int number : *numbers) {
        if (!taken(number)) {
          fail(rule, "rule " + std::to_string(number) + " of shared run '" + rule.include +
                         "' is not among the rules taken");
        }
      }
    }
    for (int number : rule.back) {
      // Such a number was reported just above; it must be skipped here because it could index
      // outside the run.
      if (!taken(number)) continue;
      const Hint& hint = run[static_cast<std::size_t>(number - 1)].hint;
      if (hint.kind != Hint::Kind::Item || hint.move != Hint::Move::None) {
        fail(rule, "rule " + std::to_string(number) + " of shared run '" + rule.include +
                       "' is not an item hint given in its own view, to go back first");
      }
    }
    const auto listed = [](const std::vector<int>& numbers, int number) {
      return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
    };
    for (int number = first; number <= last; ++number) {
      if (listed(rule.without, number)) continue;
      // Works on a copy, since the kept run may be included elsewhere with other options. The copy
      // keeps the file and line where the rule itself was written, not those of the inclusion.
      HintRule copy = run[static_cast<std::size_t>(number - 1)];
      // Repeats the conditions of the check above, so a rule that was reported there keeps its own
      // move unchanged.
      if (listed(rule.back, number) && copy.hint.kind == Hint::Kind::Item &&
          copy.hint.move == Hint::Move::None) {
        copy.hint.move = Hint::Move::Back;
      }
      if (rule.includeIf) copy.condition = guarded(*rule.includeIf, std::move(copy.condition));
      out.push_back(std::move(copy));
    }
  }

  // `guard and condition`; `else` under a guard is the guard alone.
  static Condition guarded(const Condition& guard, Condition condition) {
    // Example: a run ending in 'else' and included under guard G gives a last rule that holds
    // whenever G does, and the rules after the inclusion can still be reached when G fails. Guards
    // of nested inclusions pile up from the outside: G2 and (G1 and C).
    if (condition.kind == Condition::Kind::Always) return guard;
    Condition both;
    both.kind = Condition::Kind::And;
    both.line = condition.line;
    both.parts = {guard, std::move(condition)};
    return both;
  }

  void fail(const HintRule& rule, std::string message) {
    errors_.push_back({rule.file, rule.line, std::move(message)});
  }

  LevelRules& rules_;
  std::vector<RuleError>& errors_;
  std::map<std::string, HintList, std::less<>> done_;
  std::set<std::string, std::less<>> open_;
};

}  // namespace

// Always returns the rules it could read, even when there are faults, so a caller has to look at
// errors before relying on them.
LoadResult loadRules(const std::vector<RuleSource>& sources) {
  LoadResult result;
  std::vector<std::pair<std::string, YAML::Node>> roots;
  for (const RuleSource& source : sources) {
    try {
      roots.emplace_back(source.file, YAML::Load(source.text));
    } catch (const YAML::Exception& error) {
      // Only this text is left out and the others are still read. Runs that it defines are then
      // also reported as missing wherever other files use them.
      result.errors.push_back({source.file, error.mark.line + 1, error.msg});
    }
  }
  const NameSet named = conditionNames(roots);
  const TextParser parser(named);
  // Files are read in the order given, which decides which of two definitions is kept and how
  // drops and paths are ordered.
  for (const auto& [file, root] : roots) {
    try {
      FileReader(file, parser, result.rules, result.errors).read(root);
    } catch (const YAML::Exception& error) {
      // A node of another shape than a section's reader asked it for: the
      // rest of that file is refused at the place yaml-cpp names.
      result.errors.push_back({file, error.mark.line + 1, error.msg});
    }
  }
  // These checks need the tables of all files, as a name may be defined in a later file than the
  // one using it.
  checkConditionCycles(result.rules, result.errors);
  checkRuns(result.rules, result.errors);
  IncludeExpander(result.rules, result.errors).run();
  // Dedupe: a run reached from several hooks reports its own fault once.
  sortErrors(result.errors);
  // std::unique drops only equal neighbours, so the sort has to come first.
  result.errors.erase(std::unique(result.errors.begin(), result.errors.end(),
                                  [](const RuleError& a, const RuleError& b) {
                                    return a.file == b.file && a.line == b.line &&
                                           a.message == b.message;
                                  }),
                      result.errors.end());
  return result;
}

}  // namespace pelverine::framework::rules
