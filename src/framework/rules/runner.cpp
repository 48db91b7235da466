/*
 * Tests a level's rules against the state the host reports and passes the resulting changes back
 * to the host. An event hook looks up its entry in the rules and hands the action list to run,
 * which performs it in order through runOne. Conditions of actions, drops, hints and drag paths go
 * through holds, which asks the host afresh, so a test can see what earlier actions in the same
 * list changed. Besides its two references the runner keeps only a nesting depth, shared by named
 * conditions and runs. An event with no entry in the rules does nothing.
 */
#include "framework/rules/runner.h"

#include <span>

namespace pelverine::framework::rules {

namespace {

// Loading rejects cycles among named conditions and shared hint runs; this
// bound keeps rules that skipped the checks from recursing without end.
constexpr int kMaxNesting = 64;

}  // namespace

// Walks the condition tree by recursion and stops at the first part that decides the result. An
// And without parts holds and an Or without parts does not.
bool RuleRunner::holds(const Condition& condition) const {
  using K = Condition::Kind;
  switch (condition.kind) {
    case K::Always:
      return true;
    case K::Flag:
      return host_.flag(condition.name);
    case K::Holds:
      return host_.slotOf(condition.a).has_value();
    case K::ClipAt:
      return host_.clipStep(condition.name) == condition.a;
    case K::SceneIs:
      return host_.sceneLabel() == condition.name;
    case K::IconBefore: {
      const std::optional<int> first = host_.slotOf(condition.a);
      const std::optional<int> second = host_.slotOf(condition.b);
      // Both icons need a slot: slots 2 and 5 hold, 5 and 2 do not, and a missing one on either
      // side makes the test false.
      return first && second && *first < *second;
    }
    case K::Named:
      return holdsNamed(condition.name);
    case K::Not:
      // A Not must carry a part, as front() on an empty list is undefined; the parser gives it
      // exactly one.
      return !holds(condition.parts.front());
    case K::And:
      for (const Condition& part : condition.parts) {
        if (!holds(part)) return false;
      }
      return true;
    case K::Or:
      for (const Condition& part : condition.parts) {
        if (holds(part)) return true;
      }
      return false;
  }
  return false;
}

bool RuleRunner::holdsNamed(std::string_view name) const {
  const auto found = rules_.conditions.find(name);
  // An unknown name and a chain that is too deep both count as false.
  if (found == rules_.conditions.end() || nesting_ >= kMaxNesting) return false;
  // The depth goes back down after the test, so it measures how deep the chain is and not how many
  // names were read: `a and b` reaches depth 1 twice, never 2.
  ++nesting_;
  const bool result = holds(found->second.condition);
  --nesting_;
  return result;
}

void RuleRunner::run(const ActionList& actions, TimerOwner owner) {
  for (const Action& action : actions) runOne(action, owner);
}

void RuleRunner::runOne(const Action& action, TimerOwner owner) {
  using K = Action::Kind;
  switch (action.kind) {
    case K::SetFlag:
      host_.setFlag(action.name);
      return;
    case K::Play:
      host_.playClip(action.name, action.step);
      return;
    case K::StopAt:
      host_.stopClipAt(action.name, action.step);
      return;
    case K::Show:
      host_.setShown(action.name, true);
      return;
    case K::Hide:
      host_.setShown(action.name, false);
      return;
    case K::Give:
      host_.giveItem(action.number);
      return;
    case K::Remove:
      host_.removeItem(action.number);
      return;
    case K::Scene:
      host_.showScene(action.name);
      return;
    case K::Lock:
      host_.setInputLocked(true);
      return;
    case K::Unlock:
      host_.setInputLocked(false);
      return;
    case K::Sound:
      host_.playSound(action.name);
      return;
    case K::Refresh:
      host_.refreshProgress();
      return;
    case K::Missions:
      host_.openMissions();
      return;
    case K::Removel:
      host_.removel();
      return;
    case K::Run: {
      const auto found = rules_.runs.find(action.name);
      // At the bound the run is skipped and the calling list goes on with its next action.
      if (found == rules_.runs.end() || nesting_ >= kMaxNesting) return;
      ++nesting_;
      run(found->second.actions, owner);
      --nesting_;
      return;
    }
    case K::If:
      if (holds(action.guard)) run(action.body, owner);
      return;
    case K::After: {
      // The body lives in the rules, and the host keeps the timer no longer
      // than the level, so both are still there when it fires; the runner
      // that started it may be gone.
      const ActionList* body = &action.body;
      // The lambda captures the references and the body pointer instead of `this`. The new runner
      // starts at depth 0, so nesting from before the delay does not count against the bound.
      host_.schedule(action.delayMs, owner, [&rules = rules_, &host = host_, body, owner] {
        RuleRunner(rules, host).run(*body, owner);
      });
      return;
    }
  }
}

void RuleRunner::gameStart() { run(rules_.start.actions); }

void RuleRunner::clipCreated(std::string_view clip) {
  const auto found = rules_.clips.find(clip);
  // The owner is built from the key in the rules, since the caller's view may point at a string
  // that is gone before a delayed action fires.
  if (found != rules_.clips.end()) run(found->second.created.actions, TimerOwner{found->first});
}

void RuleRunner::clipStep(std::string_view clip, int step, std::string_view label) {
  const auto found = rules_.clips.find(clip);
  if (found == rules_.clips.end()) return;
  const ClipHooks& hooks = found->second;
  const TimerOwner owner{found->first};
  // The number's hook runs before the label's, and one step can run both.
  if (const auto byNumber = hooks.steps.find(step); byNumber != hooks.steps.end()) {
    run(byNumber->second.actions, owner);
  }
  if (label.empty()) return;
  if (const auto byLabel = hooks.labels.find(label); byLabel != hooks.labels.end()) {
    run(byLabel->second.actions, owner);
  }
}

void RuleRunner::puzzleSolved(int puzzle) {
  if (const auto found = rules_.solved.find(puzzle); found != rules_.solved.end()) {
    run(found->second.actions);
  }
}

void RuleRunner::pickup(int object, std::string_view phase) {
  const auto found = rules_.pickups.find(object);
  if (found == rules_.pickups.end()) return;
  const PickupHooks& hooks = found->second;
  if (phase == "before") run(hooks.before.actions);
  if (phase == "after") run(hooks.after.actions);
  if (phase == "landing") run(hooks.landing.actions);
}

int RuleRunner::release(int icon) {
  int applied = 0;
  for (const DropRule& rule : rules_.drops) {
    // The scene is asked for again with each rule, because the response of an applied one may have
    // changed it.
    if (rule.icon != icon || host_.sceneLabel() != rule.scene) continue;
    // After a rule has applied, a later one needs a unit still held.
    if (applied > 0 && !host_.slotOf(icon)) break;
    for (const DropAlternative& alternative : rule.alternatives) {
      // A set flag marks an alternative as used, so the search moves on to the next one: with f1
      // set and f2 clear, the second place takes the item.
      if (host_.flag(alternative.flag)) continue;
      if (!alternative.gate.empty() && host_.clipStep(alternative.gate) != 1) continue;
      if (alternative.condition && !holds(*alternative.condition)) continue;
      if (!host_.dragTouches(alternative.hit)) continue;
      host_.playSound(kDropSound);
      // The flag is set before the response runs, so guards in the response can test it.
      host_.setFlag(alternative.flag);
      host_.acceptDrop(alternative.keepsItem);
      run(alternative.response);
      ++applied;
      break;
    }
  }
  // The release hook runs even when no rule applied.
  if (const auto found = rules_.released.find(icon); found != rules_.released.end()) {
    run(found->second.actions);
  }
  return applied;
}

const HintRule* RuleRunner::firstHint(std::span<const HintRule> list) const {
  for (const HintRule& rule : list) {
    if (!holds(rule.condition)) continue;
    if (rule.hint.kind == Hint::Kind::Item && !host_.slotOf(rule.hint.number)) continue;
    return &rule;
  }
  return nullptr;
}

std::optional<ChosenHint> RuleRunner::chooseHint() const {
  const auto list = rules_.hints.find(host_.sceneLabel());
  if (list == rules_.hints.end()) return std::nullopt;
  const HintRule* fired = firstHint(list->second);
  if (fired == nullptr) return std::nullopt;
  return ChosenHint{fired->hint, fired->line};
}

std::optional<int> RuleRunner::dragPath(int icon) const {
  const DragPath* row = dragPathRow(icon);
  return row != nullptr ? std::optional<int>(row->step) : std::nullopt;
}

const DragPath* RuleRunner::dragPathRow(int icon) const {
  const std::string_view scene = host_.sceneLabel();
  for (const DragPath& path : rules_.paths) {
    if (path.icon != icon) continue;
    bool inScene = false;
    for (const std::string& label : path.scenes) inScene = inScene || label == scene;
    // The first matching row wins, so a row without a condition hides later rows for the same icon
    // and scene. The pointer refers into the rules.
    if (inScene && (!path.condition || holds(*path.condition))) return &path;
  }
  return nullptr;
}

}  // namespace pelverine::framework::rules
