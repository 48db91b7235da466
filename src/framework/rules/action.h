#pragma once
// Actions of the rule language: what a hook does to the level, in order.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/rules/condition.h"

namespace pelverine::framework::rules {

// A step of a clip, given by number or by the label the art gives it.
struct StepRef {
  int number = 0;     // used when label is empty
  std::string label;  // a labelled step of the clip

  bool operator==(const StepRef&) const = default;
};

// One parsed action. `If` and `After` wrap a body of further actions: the
// body runs only when the guard holds, or after the delay.
struct Action {
  enum class Kind {
    SetFlag,  // name
    Play,     // name: clip path; step: where it starts
    StopAt,   // name: clip path; step: shown and held
    Show,     // name: element
    Hide,     // name: element
    Give,     // number: icon
    Remove,   // number: icon
    Scene,    // name: scene label
    Lock,
    Unlock,
    Sound,     // name
    Refresh,   // progress refresh
    Missions,  // the missions panel
    Removel,   // detach the background-sensitive handlers
    Run,       // name: a named run of actions
    If,        // guard, body
    After,     // delayMs, body
  };

  Kind kind = Kind::Refresh;
  std::string name;
  StepRef step;
  int number = 0;
  std::int64_t delayMs = 0;
  Condition guard;
  std::vector<Action> body;
  int line = 0;
};

using ActionList = std::vector<Action>;

}  // namespace pelverine::framework::rules
