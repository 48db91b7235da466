#pragma once
// Drop rules: what happens when a dragged item is released over a scene.

#include <optional>
#include <string>
#include <vector>

#include "framework/rules/action.h"
#include "framework/rules/condition.h"

namespace pelverine::framework::rules {

// One way a drop can apply. It is tested only while its flag is false, its
// gate (if any) shows step 1 and its hit element overlaps the dragged icon;
// applying sets the flag, uses up one unit unless the item is kept, and runs
// the response.
struct DropAlternative {
  std::string hit;   // element whose box must overlap the drag icon
  std::string gate;  // element that must show step 1, or empty
  std::string flag;  // set when the drop applies
  bool keepsItem = false;
  std::optional<Condition> condition;  // a further test, when given
  ActionList response;
  int line = 0;
};

// A drop rule for one icon in one scene: its alternatives are tried in order
// and at most one applies on a release.
struct DropRule {
  int icon = 0;
  std::string scene;
  std::vector<DropAlternative> alternatives;
  int line = 0;
  std::string file;
};

}  // namespace pelverine::framework::rules
