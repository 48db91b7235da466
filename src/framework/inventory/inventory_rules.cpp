/*
 * Checks a level's inventory settings and returns one sentence for each problem found, going on
 * after a failure so that a single run reports them all. An empty result means that every check
 * passed.
 */
#include "framework/inventory/inventory_rules.h"

#include "framework/inventory/inventory.h"

namespace pelverine::framework {

std::vector<std::string> checkInventoryRules(const InventoryRules& rules, const Data& data) {
  std::vector<std::string> problems;
  // Every icon stacks into one slot, so a level with no more icons than
  // slots always finds room for a pick-up.
  if (rules.iconCount < 1 || rules.iconCount > kSlotCount) {
    problems.push_back("iconCount " + std::to_string(rules.iconCount) + " is not from 1 to " +
                       std::to_string(kSlotCount));
  }
  // With iconCount 12, icons 1 to 12 pass and 0 and 13 do not. An iconCount of 0 makes every icon
  // listed below count as unknown too.
  auto icon = [&rules](int number) { return number >= 1 && number <= rules.iconCount; };
  auto unknownIcon = [&rules](const char* field, int number) {
    return std::string(field) + ": icon " + std::to_string(number) + " is not one of the level's " +
           std::to_string(rules.iconCount) + " icons";
  };
  for (const int shown : rules.countShown) {
    if (!icon(shown)) {
      problems.push_back(unknownIcon("countShown", shown));
    }
  }
  for (const auto& [viewIcon, label] : rules.inspectViews) {
    if (!icon(viewIcon)) {
      problems.push_back(unknownIcon("inspectViews", viewIcon));
    }
    if (label.empty()) {
      problems.push_back("inspectViews: icon " + std::to_string(viewIcon) + " names no scene");
    }
  }
  for (const auto& drop : rules.inspectDrops) {
    const std::string row = "inspectDrops: icon " + std::to_string(drop.icon);
    // The range of drop.icon needs no test here: a bad icon either has no inspect view and is
    // reported now, or has one that the loop above reported.
    if (!rules.inspectViews.contains(drop.icon)) {
      problems.push_back(row + " has no inspect view to close");
    }
    if (drop.flags.empty()) {
      problems.push_back(row + " names no flag");
    }
    for (const auto& flag : drop.flags) {
      if (!data.isFlag(flag)) {
        problems.push_back(row + " names the unknown flag " + flag);
      }
    }
  }
  return problems;
}

}  // namespace pelverine::framework
