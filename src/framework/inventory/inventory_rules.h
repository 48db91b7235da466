#pragma once
// The settings a level's profile gives its inventory, and their check.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/state/data.h"

namespace pelverine::framework {

// Closing an inspect view uses its item up once all these flags are set.
struct InspectDrop {
  int icon = 0;
  std::vector<std::string> flags;
};

struct InventoryRules {
  int iconCount = 0;                        // item icons are 1 to iconCount
  std::set<int> countShown;                 // icons whose count shows even at 1
  std::map<int, std::string> inspectViews;  // icon -> label of its inspect scene
  std::vector<InspectDrop> inspectDrops;
};

// One line for each setting that names an icon the level does not have, an
// inspect drop whose item has no view to close, or a flag `data` lacks. The
// level loader reports them with the file and line they came from; rules
// that pass never leave an item stuck in the inventory for want of a flag.
std::vector<std::string> checkInventoryRules(const InventoryRules& rules, const Data& data);

}  // namespace pelverine::framework
