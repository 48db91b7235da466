/*
 * Compares the names and numbers used in a level's rules with those the level has and returns the
 * mismatches as a sorted list without repeats. The constructor first gathers the flags that some
 * rule can set, because a condition may depend on a flag set by a rule that is checked later. The
 * run method then goes through the rules by kind and hands each reference to a small check that
 * records an error and carries on, so one pass reports many faults. Conditions that decide hints,
 * drops and drag paths are also tested for flags that nothing sets.
 */
#include "framework/rules/vocabulary.h"

#include <algorithm>

namespace pelverine::framework::rules {

namespace {

// Walks every rule once, reporting each missing name where it is written.
class Checker {
 public:
  // The settable flags start as a copy of the vocabulary's list and grow from the rules. They must
  // be complete before run starts, or flags set by later rules would be reported as never set.
  Checker(const LevelRules& rules, const LevelVocabulary& vocabulary)
      : rules_(rules), vocabulary_(vocabulary), settable_(vocabulary.settableFlags) {
    collectSettable();
  }

  std::vector<RuleError> run() {
    // Unset flags are not reported at the definition. They matter where a hint, drop or drag path
    // uses the condition, and unsetThroughName reports them there.
    for (const auto& [name, named] : rules_.conditions)
      condition(named.condition, named.file, false);
    for (const auto& [name, hook] : rules_.runs) actions(hook.actions, hook.file);
    actions(rules_.start.actions, rules_.start.file);
    for (const auto& [clip, hooks] : rules_.clips) clipHooks(clip, hooks);
    for (const auto& [puzzle, hook] : rules_.solved) {
      // The actions below are checked even when the puzzle is missing, so both kinds of fault show
      // up in the same pass.
      if (!vocabulary_.puzzles.contains(puzzle))
        missing(hook.file, hook.line, "puzzle", std::to_string(puzzle));
      actions(hook.actions, hook.file);
    }
    for (const auto& [icon, hook] : rules_.released) {
      iconRef(icon, hook.file, hook.line);
      actions(hook.actions, hook.file);
    }
    for (const auto& [object, hooks] : rules_.pickups) {
      for (const ActionHook* hook : {&hooks.before, &hooks.after, &hooks.landing}) {
        // An empty file name marks a phase the rules do not define. Without this test an unknown
        // object would be reported for phases nobody wrote, with no place to point at.
        if (hook->file.empty()) continue;
        if (!vocabulary_.objects.contains(object)) {
          missing(hook->file, hook->line, "object", std::to_string(object));
        }
        actions(hook->actions, hook->file);
      }
    }
    for (const DropRule& drop : rules_.drops) dropRule(drop);
    for (const auto& [scene, list] : rules_.hints) {
      if (!list.empty() && !vocabulary_.scenes.contains(scene)) {
        missing(list.front().file, list.front().line - 1, "scene", scene);
      }
      hintList(list);
      viewMarkers(scene, list);
    }
    // Shared runs are checked here for what does not depend on a scene. They have no view of their
    // own, so their navigation and leave hints are checked in the lists that include them.
    for (const auto& [name, list] : rules_.hintRuns) hintList(list);
    for (const DragPath& path : rules_.paths) dragPath(path);
    // unique removes only neighbours that are equal, so the sort has to come first.
    sortErrors(errors_);
    // A shared run included twice in one view reports its fault once.
    errors_.erase(std::unique(errors_.begin(), errors_.end(),
                              [](const RuleError& a, const RuleError& b) {
                                return a.file == b.file && a.line == b.line &&
                                       a.message == b.message;
                              }),
                  errors_.end());
    // The move empties the member, so a Checker is good for one run.
    return std::move(errors_);
  }

 private:
  // Visits the places in the rules that hold actions. A new kind of hook has to be added both here
  // and in run; if it is left out here, flags set only by that hook are reported as never set.
  void collectSettable() {
    for (const auto& [name, hook] : rules_.runs) settableIn(hook.actions);
    settableIn(rules_.start.actions);
    for (const auto& [clip, hooks] : rules_.clips) {
      settableIn(hooks.created.actions);
      for (const auto& [step, hook] : hooks.steps) settableIn(hook.actions);
      for (const auto& [label, hook] : hooks.labels) settableIn(hook.actions);
    }
    for (const auto& [puzzle, hook] : rules_.solved) settableIn(hook.actions);
    for (const auto& [icon, hook] : rules_.released) settableIn(hook.actions);
    for (const auto& [object, hooks] : rules_.pickups) {
      settableIn(hooks.before.actions);
      settableIn(hooks.after.actions);
      settableIn(hooks.landing.actions);
    }
    for (const DropRule& drop : rules_.drops) {
      for (const DropAlternative& alternative : drop.alternatives) {
        // An applied drop sets its flag itself, without a SetFlag action, so the flag has to be
        // added by hand.
        settable_.insert(alternative.flag);
        settableIn(alternative.response);
      }
    }
  }

  void settableIn(const ActionList& list) {
    for (const Action& action : list) {
      if (action.kind == Action::Kind::SetFlag) settable_.insert(action.name);
      // Bodies of If and After count too, whether or not their guard can ever hold. The list
      // behind a Run action is reached through the rules' runs instead.
      settableIn(action.body);
    }
  }

  void fail(const std::string& file, int line, std::string message) {
    errors_.push_back({file, line, std::move(message)});
  }
  void missing(const std::string& file, int line, std::string_view what, const std::string& name) {
    // An icon 9 in a level with fewer icons reads: no icon '9' in this level.
    fail(file, line, "no " + std::string(what) + " '" + name + "' in this level");
  }

  void flagRef(const std::string& name, const std::string& file, int line) {
    if (!vocabulary_.flags.contains(name)) missing(file, line, "flag", name);
  }
  void iconRef(int icon, const std::string& file, int line) {
    // Icons are counted from 1 and the count itself is valid: with 12 icons, 1 and 12 pass while 0
    // and 13 are reported.
    if (icon < 1 || icon > vocabulary_.iconCount) missing(file, line, "icon", std::to_string(icon));
  }
  void sceneRef(const std::string& label, const std::string& file, int line) {
    if (!vocabulary_.scenes.contains(label)) missing(file, line, "scene", label);
  }
  // Returns null once the missing clip is reported, so callers can leave out step checks that
  // would have nothing to compare with. Otherwise the pointer refers into the vocabulary.
  const ClipInfo* clipRef(const std::string& path, const std::string& file, int line) {
    const auto found = vocabulary_.clips.find(path);
    if (found == vocabulary_.clips.end()) {
      missing(file, line, "clip", path);
      return nullptr;
    }
    return &found->second;
  }
  void stepRef(const std::string& path, const StepRef& step, const std::string& file, int line) {
    const ClipInfo* clip = clipRef(path, file, line);
    if (clip == nullptr) return;
    // A non-empty label decides that the step is looked up by label and its number is ignored.
    // Numbers run from 1 to the clip's step count, so in a clip of 5 steps 0 and 6 are reported.
    if (!step.label.empty()) {
      if (!clip->labels.contains(step.label)) missing(file, line, "step", path + " " + step.label);
    } else if (step.number < 1 || step.number > clip->steps) {
      missing(file, line, "step", path + " " + std::to_string(step.number));
    }
  }
  void elementRef(const std::string& name, const std::string& file, int line) {
    // Clips count as elements too, so a name needs to be in just one of the two sets.
    if (!vocabulary_.elements.contains(name) && !vocabulary_.clips.contains(name)) {
      missing(file, line, "element", name);
    }
  }
  // A marker the scene does not hold would glow nothing there.
  void sceneMarkerRef(const std::string& scene, int marker, const std::string& file, int line) {
    if (!vocabulary_.scenes.contains(scene)) return;  // reported as a missing scene
    const auto markers = vocabulary_.sceneMarkers.find(scene);
    // A scene without an entry in the table has no markers, so any marker named for it is
    // reported.
    if (markers == vocabulary_.sceneMarkers.end() || !markers->second.contains(marker)) {
      fail(file, line, "no scene marker '" + std::to_string(marker) + "' in '" + scene + "'");
    }
  }
  void numberRef(const std::set<int>& known, int number, std::string_view what,
                 const std::string& file, int line) {
    if (!known.contains(number)) missing(file, line, what, std::to_string(number));
  }

  // `mustBeSettable`: the condition decides a hint or a drop, so a flag in it
  // that nothing sets would leave that rule stuck for good.
  void condition(const Condition& tested, const std::string& file, bool mustBeSettable) {
    tested.forEachLeaf([&](const Condition& leaf) {
      using K = Condition::Kind;
      switch (leaf.kind) {
        case K::Flag:
          flagRef(leaf.name, file, leaf.line);
          // A flag the level does not have was reported by flagRef just above, so asking for it
          // here again avoids a second message about the same word.
          if (mustBeSettable && vocabulary_.flags.contains(leaf.name) &&
              !settable_.contains(leaf.name)) {
            fail(file, leaf.line, "condition on flag '" + leaf.name + "', which nothing sets");
          }
          break;
        case K::Holds:
          iconRef(leaf.a, file, leaf.line);
          break;
        case K::IconBefore:
          iconRef(leaf.a, file, leaf.line);
          iconRef(leaf.b, file, leaf.line);
          break;
        case K::ClipAt:
          // Clip tests carry only a step number, so an empty label is passed to make stepRef check
          // the range.
          stepRef(leaf.name, StepRef{leaf.a, {}}, file, leaf.line);
          break;
        case K::SceneIs:
          sceneRef(leaf.name, file, leaf.line);
          break;
        case K::Named:
          // What the named condition refers to is checked once, at its definition. Here only the
          // flags that nothing sets are of interest, because they depend on how the condition is
          // used.
          if (mustBeSettable) unsetThroughName(leaf.name, file, leaf.line);
          break;
        default:
          break;
      }
    });
  }

  // Follows a named condition to the flags it reads, reporting at the place
  // of use the ones that nothing sets.
  void unsetThroughName(const std::string& name, const std::string& file, int line) {
    // Names still to visit wait in a list instead of on the call stack. If a reads b and c, and
    // both read d, then d is visited once; the same set ends the loop should names refer to each
    // other in a circle.
    std::set<std::string, std::less<>> seen;
    std::vector<std::string> pending{name};
    while (!pending.empty()) {
      const std::string next = pending.back();
      pending.pop_back();
      if (!seen.insert(next).second) continue;
      const auto found = rules_.conditions.find(next);
      if (found == rules_.conditions.end()) continue;
      found->second.condition.forEachLeaf([&](const Condition& leaf) {
        if (leaf.kind == Condition::Kind::Named) pending.push_back(leaf.name);
        if (leaf.kind == Condition::Kind::Flag && vocabulary_.flags.contains(leaf.name) &&
            !settable_.contains(leaf.name)) {
          // The message carries the name and line of the place of use, even when the flag is read
          // several names further down.
          fail(file, line,
               "condition '" + name + "' reads flag '" + leaf.name + "', which nothing sets");
        }
      });
    }
  }

  // Checks one list and, by recursion, the bodies nested in it. The file is passed along because
  // an action knows only its line.
  void actions(const ActionList& list, const std::string& file) {
    for (const Action& action : list) {
      using K = Action::Kind;
      switch (action.kind) {
        case K::SetFlag:
          flagRef(action.name, file, action.line);
          break;
        case K::Play:
        case K::StopAt:
          stepRef(action.name, action.step, file, action.line);
          break;
        case K::Show:
        case K::Hide:
          elementRef(action.name, file, action.line);
          break;
        case K::Give:
        case K::Remove:
          iconRef(action.number, file, action.line);
          break;
        case K::Scene:
          sceneRef(action.name, file, action.line);
          break;
        case K::Sound:
          if (!vocabulary_.sounds.contains(action.name))
            missing(file, action.line, "sound", action.name);
          break;
        case K::If:
          // An unset flag in a guard merely skips the body and blocks no hint or drop, so it is
          // not reported.
          condition(action.guard, file, false);
          break;
        default:
          break;
      }
      // Runs for each kind, which covers the body of an After that the switch has no case for; an
      // empty body ends the recursion.
      actions(action.body, file);
    }
  }

  void clipHooks(const std::string& path, const ClipHooks& hooks) {
    // Finds a place to report a missing clip: the created hook if there is one, else the first
    // step hook, else the first label hook.
    const auto firstFile = [&]() -> std::pair<std::string, int> {
      if (!hooks.created.file.empty()) return {hooks.created.file, hooks.created.line};
      if (!hooks.steps.empty())
        return {hooks.steps.begin()->second.file, hooks.steps.begin()->second.line};
      if (!hooks.labels.empty())
        return {hooks.labels.begin()->second.file, hooks.labels.begin()->second.line};
      return {"", 0};
    }();
    const ClipInfo* clip = clipRef(path, firstFile.first, firstFile.second - 1);
    actions(hooks.created.actions, hooks.created.file);
    for (const auto& [step, hook] : hooks.steps) {
      // With an unknown clip the step and label checks are skipped, so it gives one error and not
      // one per hook. The hooks' actions are still checked.
      if (clip != nullptr && (step < 1 || step > clip->steps)) {
        missing(hook.file, hook.line, "step", path + " " + std::to_string(step));
      }
      actions(hook.actions, hook.file);
    }
    for (const auto& [label, hook] : hooks.labels) {
      if (clip != nullptr && !clip->labels.contains(label)) {
        std::string name = path + " ";
        name += label;
        missing(hook.file, hook.line, "step", name);
      }
      actions(hook.actions, hook.file);
    }
  }

  // A name the level has, but not in the scene the drop is made in, would
  // never be touched there. Names the level lacks are reported as such.
  void inDropScene(const std::string& scene, const std::string& name, const std::string& file,
                   int line) {
    // Both early returns leave the report to sceneRef, elementRef or clipRef, so one wrong name
    // does not produce two messages.
    if (!vocabulary_.scenes.contains(scene)) return;
    if (!vocabulary_.elements.contains(name) && !vocabulary_.clips.contains(name)) return;
    const auto names = vocabulary_.sceneElements.find(scene);
    if (names == vocabulary_.sceneElements.end() || !names->second.contains(name)) {
      fail(file, line, "no element '" + name + "' in '" + scene + "'");
    }
  }

  void dropRule(const DropRule& drop) {
    iconRef(drop.icon, drop.file, drop.line);
    sceneRef(drop.scene, drop.file, drop.line);
    for (const DropAlternative& alternative : drop.alternatives) {
      elementRef(alternative.hit, drop.file, alternative.line);
      inDropScene(drop.scene, alternative.hit, drop.file, alternative.line);
      if (!alternative.gate.empty()) {
        // A gate has to be a clip and not just an element, because a release asks the host for the
        // step it stands at.
        if (clipRef(alternative.gate, drop.file, alternative.line) != nullptr) {
          inDropScene(drop.scene, alternative.gate, drop.file, alternative.line);
        }
      }
      flagRef(alternative.flag, drop.file, alternative.line);
      // The test for unset flags is on: an alternative waiting for a flag that nothing sets could
      // never take the item.
      if (alternative.condition) condition(*alternative.condition, drop.file, true);
      actions(alternative.response, drop.file);
    }
  }

  void hintList(const HintList& list) {
    for (const HintRule& rule : list) {
      // Here too an unset flag counts as a fault. In a plain condition it would keep the hint from
      // ever showing, and behind a `not` it would never let the hint go.
      condition(rule.condition, rule.file, true);
      const Hint& hint = rule.hint;
      // The target of a `go` is checked apart from the kind of hint, since any kind can follow a
      // move.
      if (hint.move == Hint::Move::Go) sceneRef(hint.moveTo, rule.file, rule.line);
      switch (hint.kind) {
        case Hint::Kind::Scene:
          sceneRef(hint.scene, rule.file, rule.line);
          sceneMarkerRef(hint.scene, hint.number, rule.file, rule.line);
          break;
        case Hint::Kind::Card:
          numberRef(vocabulary_.cards, hint.number, "card", rule.file, rule.line);
          break;
        case Hint::Kind::Item:
          iconRef(hint.number, rule.file, rule.line);
          if (hint.path)
            numberRef(vocabulary_.pathSteps, *hint.path, "drag path", rule.file, rule.line);
          break;
        case Hint::Kind::Nav:
        case Hint::Kind::Leave:
          break;  // checked in the view they show in, by viewMarkers
      }
    }
  }

  // Navigation and leave hints glow an element of the view they show in:
  // the list's scene, or the scene the hint goes to first. The rules of
  // shared runs stand in every list that includes them.
  void viewMarkers(const std::string& scene, const HintList& list) {
    for (const HintRule& rule : list) {
      const Hint& hint = rule.hint;
      // Close and Back leave for a view known only while playing.
      if (hint.move == Hint::Move::Close || hint.move == Hint::Move::Back) continue;
      // In the list of `hall`, the hint `go attic, nav 2` is checked against the markers of attic,
      // while plain `nav 2` is checked against those of hall.
      const std::string& view = hint.move == Hint::Move::Go ? hint.moveTo : scene;
      if (!vocabulary_.scenes.contains(view)) continue;  // reported as a missing scene
      if (hint.kind == Hint::Kind::Nav) {
        const auto markers = vocabulary_.navMarkers.find(view);
        // A view without an entry has no navigation markers, so it is treated like one that lacks
        // this number.
        if (markers == vocabulary_.navMarkers.end() || !markers->second.contains(hint.number)) {
          fail(rule.file, rule.line,
               "no navigation marker '" + std::to_string(hint.number) + "' in '" + view + "'");
        }
      } else if (hint.kind == Hint::Kind::Leave && !vocabulary_.leaveViews.contains(view)) {
        fail(rule.file, rule.line, "no way out in '" + view + "' for a leave hint to glow");
      }
    }
  }

  void dragPath(const DragPath& path) {
    for (const std::string& scene : path.scenes) sceneRef(scene, path.file, path.line);
    iconRef(path.icon, path.file, path.line);
    numberRef(vocabulary_.pathSteps, path.step, "drag path", path.file, path.line);
    // A row whose condition can never hold would never be chosen, so flags that nothing sets are
    // reported here as well.
    if (path.condition) condition(*path.condition, path.file, true);
  }

  const LevelRules& rules_;
  const LevelVocabulary& vocabulary_;
  // Filled by the constructor and only read during the checks.
  LevelVocabulary::Names settable_;
  std::vector<RuleError> errors_;
};

}  // namespace

std::vector<RuleError> validateRules(const LevelRules& rules, const LevelVocabulary& vocabulary) {
  // The Checker keeps references to both arguments, which is enough because it lives only for this
  // call. An empty result means no mismatch was found.
  return Checker(rules, vocabulary).run();
}

}  // namespace pelverine::framework::rules
