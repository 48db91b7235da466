/*
 * Turns the YAML text of a level profile into a LevelProfile and a list of faults, each with its
 * line. Reading runs in dependency order: the scene and icon counts and the flag layout come
 * first, and the close-ups, inspect views, hiding rules, items and switches after them are checked
 * against the labels, icons and flags those give. One Reader goes through every step and gathers
 * the faults, so a bad entry is usually skipped or replaced by a default and reading goes on. The
 * profile is returned beside its faults, so a caller must look at the error list before using it.
 */
#include "framework/level/profile.h"

#include <yaml-cpp/yaml.h>

#include <set>
#include <sstream>

#include "framework/rules/text_parser.h"

namespace pelverine::framework {
namespace {

constexpr const char* kNumberMark = "{}";  // where a family's number goes in its name
// Besides the rooms, close-ups and inspect views, this also bounds the level's number and its icon
// count.
constexpr int kMaxSceneCount = 200;
constexpr int kMaxFamilySize = 1000;

// Collects faults with their lines while the profile is read.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  // yaml-cpp counts lines from 0 and the reports count from 1, hence the + 1.
  void fault(const YAML::Node& node, const std::string& message) {
    errors_.push_back({file_, node.Mark().line + 1, message});
  }
  // For faults that have no usable node, such as text that does not parse. The line given here
  // already counts from 1.
  void fault(int line, const std::string& message) { errors_.push_back({file_, line, message}); }

  // A failed conversion throws before the assignment, so `out` keeps the value it had. Callers
  // rely on this: a setting of the wrong type is reported and its default stays.
  template <typename T>
  bool read(const YAML::Node& node, const char* what, T& out) {
    try {
      out = node.as<T>();
      return true;
    } catch (const YAML::Exception&) {
      fault(node, std::string(what) + " has the wrong type");
      return false;
    }
  }

  // Missing, mistyped and out-of-range values each record a fault and come back as 0, so the loops
  // that run from 1 to a count do nothing. With a max of 200, a value of 201 gives a fault and 0,
  // while 200 itself is accepted.
  int count(const YAML::Node& parent, const char* key, int max) {
    const YAML::Node node = parent[key];
    int value = 0;
    if (!node) {
      fault(parent, std::string("missing '") + key + "'");
    } else if (read(node, key, value) && (value < 0 || value > max)) {
      fault(node, std::string("'") + key + "' must be from 0 to " + std::to_string(max));
      value = 0;
    }
    return value;
  }

  // Call this last: the list is moved out of the reader, so faults recorded before the call are
  // gone from it afterwards.
  std::vector<rules::RuleError> take() {
    rules::sortErrors(errors_);
    return std::move(errors_);
  }
  const std::string& file() const { return file_; }

 private:
  std::string file_;
  std::vector<rules::RuleError> errors_;
};

// Splits on any run of whitespace, so extra blanks make no empty words and a blank text gives an
// empty list.
std::vector<std::string> words(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> out;
  for (std::string word; stream >> word;) out.push_back(word);
  return out;
}

void readFamilies(Reader& reader, const YAML::Node& node, DataLayout& layout) {
  if (!node || !node.IsSequence()) {
    reader.fault(node, "'families' must be a list of {name: \"obj_taken{}\", last: N}");
    return;
  }
  for (const auto& entry : node) {
    std::string name;
    int last = 0;
    if (!entry.IsMap() || !entry["name"] || !entry["last"] ||
        !reader.read(entry["name"], "a family's name", name) ||
        !reader.read(entry["last"], "a family's last number", last)) {
      reader.fault(entry, "a family is {name: \"prefix{}suffix\", last: N}");
      continue;
    }
    // Only the first mark counts. In "obj_taken{}" it is found at 9, so the prefix is "obj_taken"
    // and the suffix, taken from 9 + 2 = 11, is empty. The 2 is the length of kNumberMark and must
    // change with it.
    const auto mark = name.find(kNumberMark);
    if (mark == std::string::npos || last < 1 || last > kMaxFamilySize) {
      reader.fault(entry, "family '" + name +
                              "' needs a {} for its number and a last number from 1 to " +
                              std::to_string(kMaxFamilySize));
      continue;
    }
    // 'first' is optional: when it is absent or not a number, the family starts at 1 and no fault
    // is recorded.
    const int first = entry["first"] ? entry["first"].as<int>(1) : 1;
    layout.families.push_back({name.substr(0, mark), name.substr(mark + 2), first, last});
  }
}

// Needs profile.icons, the scene labels and the flag check ready, so it runs after the counts and
// the data layout have been read.
template <typename LabelSet, typename CheckFlag>
void readInventory(Reader& reader, const YAML::Node& root, LevelProfile& profile,
                   const LabelSet& labels, const CheckFlag& checkFlag) {
  InventoryRules& inventory = profile.inventory;
  inventory.iconCount = profile.icons;
  // Icons are numbered from 1 up to the level's count, both included. If the count itself was
  // faulty it is 0, and every icon named here is refused as well.
  auto isIcon = [&](const YAML::Node& node, int icon) {
    if (icon >= 1 && icon <= profile.icons) return true;
    reader.fault(node, "no item icon " + std::to_string(icon) + " in this level");
    return false;
  };
  if (const YAML::Node shown = root["countShown"]) {
    for (const auto& item : shown) {
      int icon = 0;
      if (reader.read(item, "an icon", icon) && isIcon(item, icon)) {
        inventory.countShown.insert(icon);
      }
    }
  }
  if (const YAML::Node tooltip = root["tooltipMaxIcon"]) {
    reader.read(tooltip, "'tooltipMaxIcon'", profile.tooltipMaxIcon);
  }
  // itemNames: {TEXT_KEY: [ICON...]}, one name shared by several icons.
  if (const YAML::Node names = root["itemNames"]) {
    for (const auto& entry : names) {
      std::string key;
      if (!reader.read(entry.first, "a text key", key)) continue;
      for (const auto& item : entry.second) {
        int icon = 0;
        if (!reader.read(item, "an icon", icon) || !isIcon(item, icon)) continue;
        // emplace does not replace an entry, so the first name given to an icon stays and the
        // second mention is reported. Listing an icon twice under the same key counts as a second
        // mention too.
        if (!profile.itemNames.emplace(icon, key).second) {
          reader.fault(item, "icon " + std::to_string(icon) + " has two names");
        }
      }
    }
  }
  // inspectViews: {ICON: {view: inerN, usedUpWith: [FLAG...]}}
  if (const YAML::Node views = root["inspectViews"]) {
    for (const auto& entry : views) {
      int icon = 0;
      std::string view;
      if (!reader.read(entry.first, "an icon", icon) || !isIcon(entry.first, icon)) continue;
      // The prefix test is needed beside the label test because the label set also holds rooms and
      // close-ups. With two inspect views, iner2 passes, while iner3 and main1 are refused.
      if (!entry.second["view"] || !reader.read(entry.second["view"], "a view", view) ||
          !view.starts_with("iner") || !labels.contains(view)) {
        reader.fault(entry.second, "icon " + std::to_string(icon) +
                                       " needs {view: inerN} naming one of the inspect views");
        continue;
      }
      inventory.inspectViews[icon] = view;
      if (const YAML::Node flags = entry.second["usedUpWith"]) {
        InspectDrop drop{icon, {}};
        for (const auto& flag : flags) {
          // The expanded name is both checked and stored, so the two cannot differ. A flag that is
          // not a scalar throws here and ends the reading in readProfile's handler.
          const std::string name = rules::expandFlagName(flag.as<std::string>());
          checkFlag(flag, name);
          drop.flags.push_back(name);
        }
        inventory.inspectDrops.push_back(std::move(drop));
      }
    }
  }
}

// switches: {NAME: true|false}; missionOne: {flag: FLAG, at: [landing, start]}.
template <typename CheckFlag>
void readSwitches(Reader& reader, const YAML::Node& root, LevelProfile& profile,
                  const CheckFlag& checkFlag) {
  if (const YAML::Node switches = root["switches"]) {
    LevelSwitches& into = profile.switches;
    // Maps each name to the field it sets, so the value is read straight into the profile. A
    // switch the file leaves out, or gives the wrong type, keeps its default. A new switch must be
    // added here or its name is refused.
    const std::map<std::string, bool*> known{
        {"continueNeedsSaveCheck", &into.continueNeedsSaveCheck},
        {"endCheckAtStart", &into.endCheckAtStart},
        {"navHintFree", &into.navHintFree},
        {"leaveHidesHints", &into.leaveHidesHints}};
    if (!switches.IsMap()) reader.fault(switches, "'switches' is a map of NAME: true or false");
    for (const auto& entry : switches) {
      const auto name = entry.first.as<std::string>("");
      const auto found = known.find(name);
      if (found == known.end()) {
        reader.fault(entry.first, "unknown switch '" + name + "'");
      } else {
        reader.read(entry.second, "a switch", *found->second);
      }
    }
  }
  const YAML::Node mission = root["missionOne"];
  // The section is optional; without it profile.missionOne keeps its defaults.
  if (!mission) return;
  MissionOne& into = profile.missionOne;
  if (!mission.IsMap() || !mission["flag"] || !mission["at"] ||
      !reader.read(mission["flag"], "mission 1's flag", into.flag)) {
    reader.fault(mission, "'missionOne' is {flag: FLAG, at: [landing, start]}");
    return;
  }
  into.flag = rules::expandFlagName(into.flag);
  checkFlag(mission["flag"], into.flag);
  std::vector<std::string> moments;
  const YAML::Node at = mission["at"];
  // One moment may be written without a list: 'at: landing' sets only atLanding, while 'at:
  // [landing, start]' sets both.
  if (at.IsScalar()) {
    moments.push_back(at.as<std::string>());
  } else {
    reader.read(at, "'at'", moments);
  }
  for (const std::string& moment : moments) {
    if (moment == "landing") {
      into.atLanding = true;
    } else if (moment == "start") {
      into.atStart = true;
    } else {
      reader.fault(at, "mission 1 is tested at 'landing' or 'start', not '" + moment + "'");
    }
  }
}

}  // namespace

// The position in this list fixes the step number: LevelController gives the label at index i the
// step i + 1 and leaves the first entry unlabelled. With 2 rooms, 1 close-up and no inspect views,
// main1 is step 4, zoom1 step 6 and end step 7. A label put in earlier moves all the steps after
// it.
std::vector<std::string> LevelProfile::stepLabels() const {
  std::vector<std::string> labels{"", "start", "game"};
  for (int room = 1; room <= rooms; ++room) labels.push_back("main" + std::to_string(room));
  for (int view = 1; view <= closeUps; ++view) labels.push_back("zoom" + std::to_string(view));
  for (int view = 1; view <= inspects; ++view) labels.push_back("iner" + std::to_string(view));
  labels.emplace_back("end");
  return labels;
}

// The first range that holds the object wins, so the order in the file matters if ranges overlap.
// An object outside all ranges uses the icon of its own number: with objects 5 to 7 sharing icon
// 5, object 6 gives 5 and object 8 gives 8.
int LevelProfile::iconOfObject(int object) const {
  for (const auto& range : sharedIcons) {
    if (object >= range.first && object <= range.last) return range.icon;
  }
  return object;
}

namespace {

// Everything below the document's root, once the root is a map.
void readDocument(Reader& reader, const YAML::Node& root, LevelProfile& profile) {
  // A misspelt key would otherwise be passed over and its setting lost.
  static const std::set<std::string, std::less<>> kKeys = {
      "number",       "scenes",         "icons",     "families", "extraFlags",  "progressFactor",
      "savedGameKey", "closeups",       "inspects",  "rooms",    "sharedIcons", "inspectViews",
      "countShown",   "tooltipMaxIcon", "itemNames", "switches", "missionOne"};
  // An unknown key is reported but does not stop the reading, so the faults of the known sections
  // still show up in the same run.
  for (const auto& entry : root) {
    if (!kKeys.contains(entry.first.Scalar())) {
      reader.fault(entry.first, "unknown key '" + entry.first.Scalar() + "'");
    }
  }
  // The counts come before everything else because the step labels, the resumable labels and the
  // icon checks are all built from them.
  profile.number = reader.count(root, "number", kMaxSceneCount);
  if (const YAML::Node scenes = root["scenes"]; scenes && scenes.IsMap()) {
    profile.rooms = reader.count(scenes, "rooms", kMaxSceneCount);
    profile.closeUps = reader.count(scenes, "closeups", kMaxSceneCount);
    profile.inspects = reader.count(scenes, "inspects", kMaxSceneCount);
  } else {
    reader.fault(root, "missing 'scenes: {rooms: R, closeups: C, inspects: I}'");
  }
  if (profile.rooms < 1) reader.fault(root, "a level needs at least one room");
  profile.icons = reader.count(root, "icons", kMaxSceneCount);

  DataLayout& layout = profile.data;
  readFamilies(reader, root["families"], layout);
  if (const YAML::Node extra = root["extraFlags"]) {
    reader.read(extra, "'extraFlags'", layout.extraFlags);
  }
  if (const YAML::Node factor = root["progressFactor"]) {
    reader.read(factor, "'progressFactor'", layout.progressFactor);
  }
  if (const YAML::Node key = root["savedGameKey"]) {
    reader.read(key, "'savedGameKey'", layout.savedGameKey);
    if (layout.savedGameKey != Data::kSavedKey && layout.savedGameKey != "saveCheck") {
      reader.fault(key, "'savedGameKey' is 'saved' or 'saveCheck'");
    }
  }
  // The list is rebuilt from the counts, dropping whatever the layout held by default. Only rooms
  // and close-ups go in; start, game, end and the inspect views do not.
  layout.resumableLabels.clear();
  for (int room = 1; room <= profile.rooms; ++room) {
    layout.resumableLabels.push_back("main" + std::to_string(room));
  }
  for (int view = 1; view <= profile.closeUps; ++view) {
    layout.resumableLabels.push_back("zoom" + std::to_string(view));
  }
  // Reached only with no rooms and no close-ups, which has already been reported as a fault. It
  // keeps the list from being empty for the Data built next.
  if (layout.resumableLabels.empty()) layout.resumableLabels.emplace_back("main1");

  // Flags are known from here on, so every later name can be checked.
  const Data flags(layout);
  // Reports an unknown flag but does not reject the entry: the callers store the name all the
  // same, and only the error list shows that it was wrong. Families and extra flags must be in the
  // layout before `flags` is built, or their names would be refused.
  auto checkFlag = [&](const YAML::Node& node, const std::string& name) {
    if (!flags.isFlag(name)) reader.fault(node, "no flag '" + name + "' in this level");
  };
  const std::vector<std::string> labels = profile.stepLabels();
  const std::set<std::string, std::less<>> labelSet(labels.begin(), labels.end());

  if (const YAML::Node closeUps = root["closeups"]) {
    for (const auto& entry : closeUps) {
      const auto label = entry.first.as<std::string>();
      // The set holds the labels of all steps, so the prefix keeps out a real label of another
      // kind, such as main1, and the set keeps out a close-up beyond the count.
      if (!label.starts_with("zoom") || !labelSet.contains(label)) {
        reader.fault(entry.first, "no close-up '" + label + "' in this level");
        continue;
      }
      CloseUpInfo info;
      // The controller's back button shows this room, so it has to be a label the level really
      // has; otherwise a tap on it would lead nowhere.
      if (!entry.second["room"] || !reader.read(entry.second["room"], "a room", info.room) ||
          !info.room.starts_with("main") || !labelSet.contains(info.room)) {
        reader.fault(entry.second, "close-up '" + label + "' needs the room it belongs to");
        continue;
      }
      if (entry.second["clue"]) {
        reader.read(entry.second["clue"], "a clue flag", info.clue);
        checkFlag(entry.second["clue"], info.clue);
      }
      profile.closeUpInfo[label] = info;
    }
  }
  // Every close-up needs its entry: on entering one without it, the controller keeps the back
  // target of the close-up shown before, and the back button would lead to that room. An entry
  // skipped above for a fault is reported here again as missing.
  for (int view = 1; view <= profile.closeUps; ++view) {
    const std::string label = "zoom" + std::to_string(view);
    if (!profile.closeUpInfo.contains(label)) {
      reader.fault(root["closeups"] ? root["closeups"] : root,
                   "close-up '" + label + "' has no entry under 'closeups'");
    }
  }
  // Unlike close-ups, inspect views need no entry; one that is not listed simply sets no clue flag
  // when it opens.
  if (const YAML::Node inspects = root["inspects"]) {
    for (const auto& entry : inspects) {
      const auto label = entry.first.as<std::string>();
      std::string clue;
      if (!label.starts_with("iner") || !labelSet.contains(label) || !entry.second["clue"] ||
          !reader.read(entry.second["clue"], "a clue flag", clue)) {
        reader.fault(entry.first, "'" + label + "' is not an inspect view with {clue: FLAG}");
        continue;
      }
      checkFlag(entry.second["clue"], clue);
      profile.inspectClues[label] = clue;
    }
  }

  const rules::NameSet noNamedConditions;
  const rules::TextParser parser(noNamedConditions);
  if (const YAML::Node rooms = root["rooms"]) {
    for (const auto& entry : rooms) {
      const auto room = entry.first.as<std::string>();
      if (!room.starts_with("main") || !labelSet.contains(room)) {
        reader.fault(entry.first, "no room '" + room + "' in this level");
        continue;
      }
      for (const auto& line : entry.second) {
        const int lineNumber = line.Mark().line + 1;
        const auto ruleText = line.as<std::string>();
        // The first arrow splits the rule. In 'A -> x y' it stands at 2, so the condition text is
        // 'A ' and the rest, from 4 on, gives the elements x and y.
        const auto arrow = ruleText.find("->");
        if (arrow == std::string::npos) {
          reader.fault(line, "a hiding rule is 'CONDITION -> ELEMENT...'");
          continue;
        }
        HidingRule rule;
        rule.line = lineNumber;
        rule.elements = words(ruleText.substr(arrow + 2));
        // Caught for each rule, so a syntax error costs only its own line and the rules after it
        // are still read.
        try {
          rule.condition = parser.condition(ruleText.substr(0, arrow), lineNumber);
        } catch (const rules::SyntaxError& error) {
          reader.fault(line, error.what());
          continue;
        }
        if (rule.elements.empty()) {
          reader.fault(line, "a hiding rule names the elements it hides");
          continue;
        }
        // Room rules read only flags: the room is being built when they run.
        rule.condition.forEachLeaf([&](const rules::Condition& leaf) {
          if (leaf.kind == rules::Condition::Kind::Flag) {
            checkFlag(line, leaf.name);
          } else {
            reader.fault(line, "a hiding rule's condition reads flags only");
          }
        });
        // Rules add up for a room. The controller tests each of them on entry and none shows an
        // element again, so an element is affected as soon as one rule naming it holds.
        profile.hiding[room].push_back(std::move(rule));
      }
    }
  }

  if (const YAML::Node shared = root["sharedIcons"]) {
    for (const auto& entry : shared) {
      SharedIconRange range;
      if (!entry["objects"] || !entry["icon"] || entry["objects"].size() != 2 ||
          !reader.read(entry["icon"], "an icon", range.icon)) {
        reader.fault(entry, "a shared icon is {objects: [FIRST, LAST], icon: N}");
        continue;
      }
      // An unreadable bound becomes 0, which the test below refuses: as a first it is under 1, and
      // as a last it is under any valid first. A range of one object, such as [4, 4], passes.
      range.first = entry["objects"][0].as<int>(0);
      range.last = entry["objects"][1].as<int>(0);
      if (range.first < 1 || range.last < range.first) {
        reader.fault(entry, "a shared icon's objects run from a first to a later last");
        continue;
      }
      profile.sharedIcons.push_back(range);
    }
  }
  // These two come last because they use the icon count, the label set and the flag check prepared
  // above.
  readInventory(reader, root, profile, labelSet, checkFlag);
  readSwitches(reader, root, profile, checkFlag);
}
}  // namespace

ProfileResult readProfile(const std::string& text, const std::string& file) {
  Reader reader(file);
  ProfileResult result;
  LevelProfile& profile = result.profile;
  YAML::Node root;
  try {
    root = YAML::Load(text);
  } catch (const YAML::Exception& error) {
    reader.fault(error.mark.line + 1, error.msg);
    result.errors = reader.take();
    return result;
  }
  // Empty text parses to a null node, not a map, so it is refused here too.
  if (!root.IsMap()) {
    reader.fault(1, "a level profile is a map of keys");
    result.errors = reader.take();
    return result;
  }

  try {
    // An exception leaves the remaining sections unread but keeps the faults recorded so far, so
    // the list may grow once this one is corrected.
    readDocument(reader, root, profile);
  } catch (const YAML::Exception& error) {
    // A node of another shape than the reader asked it for, such as a key
    // that is a list: the profile is refused at the place yaml-cpp names.
    reader.fault(error.mark.line + 1, error.msg);
  }
  result.errors = reader.take();
  return result;
}

}  // namespace pelverine::framework
