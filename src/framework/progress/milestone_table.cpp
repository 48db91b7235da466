/*
 * Turns the YAML text of a level's progress table into refresh switches and an ordered list of
 * milestones with parsed conditions. One reader goes through the text once, first the switches and
 * then the milestones, and gathers errors as it goes instead of stopping at the first bad entry.
 * Condition names are checked against the level's flags and named conditions, so the state store
 * and the rule tables must be loaded beforehand. The result may hold a partly filled table beside
 * its errors; LevelRoot uses the table only when there are none.
 */
#include "framework/progress/milestone_table.h"

#include <yaml-cpp/yaml.h>

#include <map>

namespace pelverine::framework::progress {
namespace {

// YAML marks count lines from 0, while errors quote them from 1.
int lineOf(const YAML::Node& node) { return node.Mark().line + 1; }

// Good for one read: finish() moves the result out. It keeps references to its arguments, so they
// must outlive it.
class TableReader {
 public:
  TableReader(const rules::RuleSource& source, const rules::NameSet& named, const Data& data)
      : source_(source), parser_(named), named_(named), data_(data) {}

  MilestoneTableResult read() {
    YAML::Node root;
    try {
      root = YAML::Load(source_.text);
    } catch (const YAML::ParserException& error) {
      // The exception's msg is the bare text; what() would repeat the position that the error
      // already carries.
      fail(error.mark.line + 1, std::string("not readable as YAML: ") + error.msg);
      return finish();
    }
    // Empty text loads as a null node and ends here too.
    if (!root.IsMap()) {
      fail(1, "expected a map with 'milestones'");
      return finish();
    }
    readSwitches(root["refresh"]);
    readMilestones(root["milestones"], lineOf(root));
    return finish();
  }

 private:
  void fail(int line, std::string message) {
    result_.errors.push_back({source_.file, line, std::move(message)});
  }

  MilestoneTableResult finish() {
    rules::sortErrors(result_.errors);
    return std::move(result_);
  }

  void readSwitches(const YAML::Node& node) {
    if (!node) return;
    if (!node.IsMap()) {
      fail(lineOf(node), "'refresh' must be a map of switches");
      return;
    }
    RefreshSwitches& switches = result_.table.refresh;
    // The pointers lead into the result's own table, so a decoded value lands there directly and a
    // switch not named in the text keeps its default.
    const std::map<std::string, bool*> known{{"afterFlag", &switches.afterFlag},
                                             {"onLandAndUse", &switches.onLandAndUse}};
    for (const auto& entry : node) {
      const std::string key = entry.first.Scalar();
      const auto found = known.find(key);
      if (found == known.end()) {
        fail(lineOf(entry.first), "unknown refresh switch '" + key + "'");
        continue;
      }
      bool value = false;
      if (!YAML::convert<bool>::decode(entry.second, value)) {
        fail(lineOf(entry.second), "refresh switch '" + key + "' must be true or false");
        continue;
      }
      *found->second = value;
    }
  }

  void readMilestones(const YAML::Node& node, int rootLine) {
    if (!node || !node.IsMap()) {
      // A missing key has no position in the text, so the root's line stands in for it.
      fail(node ? lineOf(node) : rootLine, "expected 'milestones': a map from index to condition");
      return;
    }
    // Sorted by index, so the entries may stand in any order in the text.
    std::map<int, Milestone> byIndex;
    for (const auto& entry : node) {
      const int line = lineOf(entry.first);
      int index = 0;
      if (!YAML::convert<int>::decode(entry.first, index) || index < 1 || index > kMaxMilestones) {
        fail(line, "milestone index '" + entry.first.Scalar() +
                       "' must be a whole number from 1 to " + std::to_string(kMaxMilestones));
        continue;
      }
      if (!entry.second.IsScalar()) {
        fail(line, "milestone " + std::to_string(index) + " needs a condition");
        continue;
      }
      Milestone milestone{index, {}, line};
      try {
        milestone.condition = parser_.condition(entry.second.Scalar(), lineOf(entry.second));
      } catch (const rules::SyntaxError& error) {
        fail(lineOf(entry.second), error.what());
        continue;
      }
      // A bad name adds an error but the milestone still takes its index, so the gap check below
      // does not call it missing.
      checkNames(milestone);
      if (!byIndex.emplace(index, std::move(milestone)).second) {
        fail(line, "milestone " + std::to_string(index) + " is defined twice");
      }
    }
    // Indices run 1..N without gaps, so the count of milestones is the last.
    int expected = 1;
    for (auto& [index, milestone] : byIndex) {
      if (index != expected) {
        fail(milestone.line, "milestone " + std::to_string(expected) + " is missing before " +
                                 std::to_string(index));
        // Resuming from the index found gives one error per gap: with 1, 2, 5, 6 only 3 is
        // reported missing, before 5.
        expected = index;
      }
      ++expected;
      // Without errors, position i holds milestone i + 1; LevelProgress keeps its marks by these
      // positions.
      result_.table.milestones.push_back(std::move(milestone));
    }
  }

  void checkNames(const Milestone& milestone) {
    milestone.condition.forEachLeaf([&](const rules::Condition& leaf) {
      if (leaf.kind == rules::Condition::Kind::Flag && !data_.isFlag(leaf.name)) {
        fail(leaf.line, "milestone " + std::to_string(milestone.index) + " tests '" + leaf.name +
                            "', which is no flag of the level");
      } else if (leaf.kind == rules::Condition::Kind::Named && !named_.contains(leaf.name)) {
        fail(leaf.line, "milestone " + std::to_string(milestone.index) +
                            " uses the undefined condition '" + leaf.name + "'");
      } else if (leaf.kind == rules::Condition::Kind::Always) {
        fail(leaf.line, "milestone " + std::to_string(milestone.index) + " may not be 'else'");
      }
    });
  }

  const rules::RuleSource& source_;
  rules::TextParser parser_;
  const rules::NameSet& named_;
  const Data& data_;
  MilestoneTableResult result_;
};

}  // namespace

MilestoneTableResult readMilestoneTable(const rules::RuleSource& source,
                                        const rules::NameSet& named, const Data& data) {
  return TableReader(source, named, data).read();
}

}  // namespace pelverine::framework::progress
