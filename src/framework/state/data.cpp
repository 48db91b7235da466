/*
 * Keeps a level's progress in memory and mirrors it key by key into a storage map, so that a later
 * session can pick it up. Setters change the member and the record in one call, resets() changes
 * memory alone, and restore() goes the other way and replaces values it cannot use. Flags sit in a
 * vector in layout order, with a map from name to index built once in the constructor; slots are
 * never removed or moved, so the indexes stay valid. After useRecord() the members still describe
 * the previous game until restore() or resets() runs.
 */
#include "framework/state/data.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pelverine::framework {
namespace {

constexpr const char* kCurrentLabel = "currentlabel";
constexpr const char* kPcount = "pcount";
constexpr const char* kIncval = "incval";
constexpr const char* kSaveCheck = "saveCheck";
constexpr int kMaxPercent = 100;
// Record text that marks a saved game.
constexpr const char* kSavedText = "saved";
constexpr const char* kLayoutPrefix = "storearr";

std::string layoutKey(int number) { return kLayoutPrefix + std::to_string(number); }

// "" followed by `cells` ones.
storage::List newLayout(std::size_t cells) {
  // The text entry takes index 0 so that cell k is found at index k; 64 cells therefore make a
  // list of 65 entries.
  storage::List layout;
  layout.push(storage::Value::text(""));
  for (std::size_t cell = 0; cell < cells; ++cell) layout.push(storage::Value::integer(1));
  return layout;
}

}  // namespace

std::string FlagFamily::member(int number) const {
  return prefix + std::to_string(number) + suffix;
}

// The factor is read from layout_, since the parameter has been moved from by then. This relies on
// layout_ being declared before incval_ in the class.
Data::Data(DataLayout layout) : layout_(std::move(layout)), incval_(layout_.progressFactor) {
  // The constructor, resets() and restore() all take front() of this list. The layout never
  // changes afterwards, so one check here covers them.
  if (layout_.resumableLabels.empty()) {
    throw std::invalid_argument("a level needs at least one scene to resume at");
  }
  auto add = [this](std::string name) {
    // The size before the push is the index the new slot will get. A name that occurs twice, say
    // in a family and among the extra flags, fails to emplace and keeps its first slot.
    if (flagIndex_.emplace(name, flags_.size()).second) {
      flags_.push_back({std::move(name), false});
    }
  };
  for (const auto& family : layout_.families) {
    // Both ends are included, and a family left at its defaults (first 1, last 0) adds nothing.
    for (int number = family.first; number <= family.last; ++number) {
      add(family.member(number));
    }
  }
  for (const auto& extra : layout_.extraFlags) {
    add(extra);
  }
  currentlabel_ = layout_.resumableLabels.front();
  for (auto& cells : layouts_) cells = newLayout(kLayoutCells);
}

Data::FlagSlot* Data::findFlag(std::string_view name) {
  auto found = flagIndex_.find(name);
  return found == flagIndex_.end() ? nullptr : &flags_[found->second];
}

const Data::FlagSlot* Data::findFlag(std::string_view name) const {
  auto found = flagIndex_.find(name);
  return found == flagIndex_.end() ? nullptr : &flags_[found->second];
}

bool Data::isFlag(std::string_view name) const { return findFlag(name) != nullptr; }

bool Data::flag(std::string_view name) const {
  const FlagSlot* slot = findFlag(name);
  // An unknown name reads as false, just like a flag that is not set; isFlag() tells the two
  // apart.
  return slot != nullptr && slot->value;
}

bool Data::setFlag(std::string_view name, bool value) {
  FlagSlot* slot = findFlag(name);
  if (slot == nullptr) {
    return false;
  }
  slot->value = value;
  // Clearing a flag affects memory only. If the record already holds true for it, the next
  // restore() sets the flag again.
  if (value) {
    record_.set(name, storage::Value::boolean(true));
  }
  return true;
}

std::vector<std::string> Data::setFlags() const {
  std::vector<std::string> names;
  for (const auto& slot : flags_) {
    if (slot.value) {
      names.push_back(slot.name);
    }
  }
  return names;
}

void Data::setCurrentlabel(std::string label) {
  // The label is not checked here. One outside resumableLabels is recorded as given, and restore()
  // later swaps it for the first label.
  currentlabel_ = std::move(label);
  record_.set(kCurrentLabel, storage::Value::text(currentlabel_));
}

void Data::setPcount(std::int32_t percent) {
  // No range is enforced on the way in; a percentage of 130 is kept and recorded as 130, and comes
  // back from restore() as 100.
  pcount_ = percent;
  record_.set(kPcount, storage::Value::integer(percent));
}

void Data::setIncval(double factor) {
  incval_ = factor;
  record_.set(kIncval, storage::Value::real(factor));
}

void Data::setSaveCheck(bool value) {
  saveCheck_ = value;
  // Unlike flags and mission members, this one is recorded when false too.
  record_.set(kSaveCheck, storage::Value::boolean(value));
}

// mission() repeats this list for const access, so a new member has to be added to both, and to
// the loop in restore() if it should survive a reload.
bool* Data::missionMember(std::string_view name) {
  if (name == "task1") return &task1_;
  if (name == "task2") return &task2_;
  if (name == "task_show") return &task_show_;
  if (name == "task1_show") return &task1_show_;
  if (name == "task2_show") return &task2_show_;
  return nullptr;
}

bool Data::mission(std::string_view name) const {
  if (name == "task1") return task1_;
  if (name == "task2") return task2_;
  if (name == "task_show") return task_show_;
  if (name == "task1_show") return task1_show_;
  if (name == "task2_show") return task2_show_;
  return false;
}

void Data::setMission(std::string_view name, bool value) {
  bool* member = missionMember(name);
  if (member == nullptr) {
    throw std::invalid_argument("no mission member named " + std::string(name));
  }
  *member = value;
  if (value) {
    record_.set(name, storage::Value::boolean(true));
  }
}

void Data::markSaved() { record_.set(kSavedKey, storage::Value::text(kSavedText)); }

bool Data::recordSaved() const { return record_.has(kSavedKey); }

const storage::List& Data::layoutArray(int number) const {
  if (number < 1 || number > kLayoutArrays) {
    throw std::out_of_range("no layout array storearr" + std::to_string(number));
  }
  return layouts_[static_cast<std::size_t>(number - 1)];
}

void Data::resets() {
  task1_ = task2_ = task_show_ = task1_show_ = task2_show_ = false;
  saveCheck_ = false;
  incval_ = kFactorAfterReset;
  pcount_ = 0;
  currentlabel_ = layout_.resumableLabels.front();
  for (auto& slot : flags_) {
    slot.value = false;
  }
  for (auto& cells : layouts_) cells = newLayout(kLayoutCells);
}

void Data::restore() {
  const storage::Value label = record_.get(kCurrentLabel);
  const std::string saved = label.textOr("");
  const auto& labels = layout_.resumableLabels;
  currentlabel_ =
      std::find(labels.begin(), labels.end(), saved) != labels.end() ? saved : labels.front();
  // The result of missionMember() is dereferenced unchecked, so each name here must be one it
  // knows.
  for (const char* name : {"task_show", "task1_show", "task2_show", "task1", "task2"}) {
    *missionMember(name) = record_.get(name).boolOr(false);
  }
  pcount_ = std::clamp(record_.get(kPcount).intOr(0), 0, kMaxPercent);
  const double factor = record_.get(kIncval).asNumber().value_or(layout_.progressFactor);
  // NaN or infinity would spread into whatever is calculated from the factor, so the level's own
  // factor takes its place.
  incval_ = std::isfinite(factor) ? factor : layout_.progressFactor;
  saveCheck_ = record_.get(kSaveCheck).boolOr(false);
  // Every slot is overwritten, also with false, so no flag of a game played before in this store
  // survives.
  for (auto& slot : flags_) {
    slot.value = record_.get(slot.name).boolOr(false);
  }
  rebuildMissingLayouts();
}

// A stored layout comes back as stored; one that is missing, or is no list,
// is rebuilt and written so that the record holds it from now on.
void Data::rebuildMissingLayouts() {
  for (int number = 1; number <= kLayoutArrays; ++number) {
    const std::string key = layoutKey(number);
    storage::List& layout = layouts_[static_cast<std::size_t>(number - 1)];
    if (std::optional<storage::List> stored = record_.get(key).asList()) {
      layout = std::move(*stored);
      continue;
    }
    // A rebuilt list has 51 entries against 65 in a new game, and a stored one keeps its own
    // length, so readers cannot assume a fixed size.
    layout = newLayout(kRebuiltLayoutCells);
    record_.set(key, storage::Value(layout));
  }
}

}  // namespace pelverine::framework
