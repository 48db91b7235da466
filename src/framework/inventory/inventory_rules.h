#pragma once
// The settings a level's profile gives its inventory, checked where the
// profile is read.

#include <map>
#include <set>
#include <string>
#include <vector>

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

}  // namespace pelverine::framework
