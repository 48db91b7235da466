#include "framework/inventory/inventory.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <utility>

#include "framework/inventory/slot_record.h"

namespace pelverine::framework {
namespace {

// Delivers events through a copy of the listener set, so that a listener that
// destroys the inventory does not end the delivery of the events after it.
// NOLINTNEXTLINE(performance-unnecessary-value-param): the copy is what keeps the delivery safe
void emitAll(InventoryEvents events, std::initializer_list<InventoryEvent> list) {
  for (const auto& event : list) {
    events.emit(event);
  }
}

}  // namespace

Inventory::Inventory(Data& data, time::Scheduler& scheduler, clips::InputLock& input,
                     InventoryRules rules)
    : data_(data),
      scheduler_(scheduler),
      input_(input),
      rules_(std::move(rules)),
      slots_(static_cast<std::size_t>(kSlotCount)) {}

std::vector<std::string> Inventory::rebuild() {
  flights_.clear();
  dragged_.reset();
  inspect_.reset();
  page_ = 0;
  slots_.assign(static_cast<std::size_t>(kSlotCount), Slot{});
  std::vector<std::string> problems;
  if (data_.recordSaved()) {
    const SlotRecordLimits limits{rules_.iconCount, kMaxStack};
    std::set<int> seen;
    int next = 1;  // held items are packed from slot 1 whatever gaps the record has
    for (int i = 1; i <= kSlotCount; ++i) {
      const std::string key = slotRecordKey(i);
      std::string problem;
      const std::optional<HeldStack> stack =
          readSlotRecord(data_.record().get(key), limits, &problem);
      if (!problem.empty()) {
        problems.push_back(fmt::format("{} {}; the slot is read as empty", key, problem));
        continue;
      }
      if (!stack) {
        continue;
      }
      if (!seen.insert(stack->icon).second) {
        problems.push_back(key + " holds icon " + std::to_string(stack->icon) +
                           " a second time; that copy is dropped");
        continue;
      }
      at(next++) = Slot{stack->icon, stack->count, 0};
    }
  }
  // Rewritten in every case: a new game gets its thirty empty slot records, a
  // resumed one the cleaned slots.
  writeAllSlots();
  return problems;
}

PickUpResult Inventory::pickUp(int icon, std::string_view flag, double x, double y) {
  if (icon < 1 || icon > rules_.iconCount) {
    return PickUpResult::BadIcon;
  }
  if (!data_.isFlag(flag)) {
    return PickUpResult::UnknownFlag;
  }
  if (data_.flag(flag)) {
    return PickUpResult::AlreadyTaken;
  }
  int target = slotOf(icon);
  if (target == 0) {
    for (int i = 1; i <= kSlotCount && target == 0; ++i) {
      if (at(i).icon == 0) {
        target = i;
      }
    }
    if (target == 0) {
      return PickUpResult::Full;
    }
    at(target) = Slot{icon, 0, 0};
  } else if (at(target).count >= kMaxStack) {
    return PickUpResult::Full;
  }
  Slot& slot = at(target);
  ++slot.count;
  ++slot.arriving;
  // Flag, slot and saved mark go into the record together, before anything
  // else can run: a save taken during the flight already holds the item.
  data_.setFlag(flag);
  writeSlot(target);
  data_.markSaved();

  const std::uint64_t id = nextFlightId_++;
  Flight flight;
  flight.view = FlightView{id, icon, x, y, target};
  flight.flag = std::string(flag);
  flight.timer = scheduler_.after(kFlightMs, [this, id] { land(id); });
  flight.hold = input_.hold();
  flights_.push_back(std::move(flight));
  return PickUpResult::Started;
}

std::vector<FlightView> Inventory::flights() const {
  std::vector<FlightView> views;
  views.reserve(flights_.size());
  for (const auto& flight : flights_) {
    views.push_back(flight.view);
  }
  return views;
}

void Inventory::land(std::uint64_t flightId) {
  auto found = std::find_if(flights_.begin(), flights_.end(),
                            [flightId](const Flight& f) { return f.view.id == flightId; });
  if (found == flights_.end()) {
    return;
  }
  const int icon = found->view.icon;
  std::string flag = std::move(found->flag);
  // Releases the flight's input hold; its timer is the one firing now, so
  // dropping the handle is safe.
  flights_.erase(found);
  // Found by icon, never by the slot chosen at the tap: a removal meanwhile
  // may have moved the item down, or taken it away.
  const int target = slotOf(icon);
  if (target != 0) {
    Slot& slot = at(target);
    slot.arriving = std::max(0, slot.arriving - 1);
  }
  emitAll(events_, {ItemLanded{icon, target, std::move(flag)}});
}

PressResult Inventory::press(int slot, std::string_view scene) {
  // Every press ends a drag that is still going; only one pointer drags.
  dragged_.reset();
  if (!validSlot(slot)) {
    return PressResult::Nothing;
  }
  const Slot& pressed = at(slot);
  if (pressed.icon == 0 || shownCount(pressed) == 0) {
    return PressResult::Nothing;
  }
  const auto view = rules_.inspectViews.find(pressed.icon);
  if (view != rules_.inspectViews.end()) {
    if (inspect_) {
      return PressResult::Nothing;  // one inspect view at a time
    }
    inspect_ = InspectState{pressed.icon, view->second, std::string(scene)};
    return PressResult::OpenInspect;
  }
  dragged_ = pressed.icon;
  return PressResult::StartDrag;
}

std::optional<int> Inventory::release() {
  if (!dragged_) {
    return std::nullopt;
  }
  const int icon = *dragged_;
  dragged_.reset();
  if (!contains(icon)) {
    return std::nullopt;
  }
  return icon;
}

int Inventory::inspectedSlot() const { return inspect_ ? slotOf(inspect_->icon) : 0; }

std::optional<std::string> Inventory::closeInspect() {
  if (!inspect_) {
    return std::nullopt;
  }
  InspectState state = std::move(*inspect_);
  inspect_.reset();
  if (contains(state.icon)) {
    for (const auto& drop : rules_.inspectDrops) {
      const bool due = drop.icon == state.icon &&
                       std::all_of(drop.flags.begin(), drop.flags.end(),
                                   [this](const std::string& f) { return data_.flag(f); });
      if (due) {
        removeAll(state.icon);
        break;
      }
    }
  }
  return std::move(state.returnTo);
}

bool Inventory::useOne(int icon) {
  const int target = slotOf(icon);
  if (target == 0) {
    return false;
  }
  Slot& slot = at(target);
  --slot.count;
  slot.arriving = std::min(slot.arriving, slot.count);
  const bool wasDragged = dragged_ == icon;
  if (slot.count > 0) {
    writeSlot(target);
    emitAll(events_, {ItemRemoved{icon, target, 1, slot.count, wasDragged}});
    return true;
  }
  // The compaction ends the drag of an item that is gone, so whether it was
  // dragged is read before.
  const int moved = compactFrom(target);
  emitAll(events_, {ItemRemoved{icon, target, 1, 0, wasDragged}, SlotsCompacted{target, moved}});
  return true;
}

int Inventory::removeAll(int icon) {
  const int target = slotOf(icon);
  if (target == 0) {
    return 0;
  }
  const int count = at(target).count;
  const bool wasDragged = dragged_ == icon;
  const int moved = compactFrom(target);
  emitAll(events_,
          {ItemRemoved{icon, target, count, 0, wasDragged}, SlotsCompacted{target, moved}});
  return count;
}

int Inventory::compactFrom(int gap) {
  if (dragged_ == at(gap).icon) {
    dragged_.reset();  // its item is gone; the release has nothing to drop
  }
  // The slots are packed from slot 1, so shifting every later slot down by one
  // moves each later item down and leaves one more empty slot at the end. The
  // drag and the inspect view follow their items by icon and need no fixing.
  for (int i = gap; i < kSlotCount; ++i) {
    at(i) = at(i + 1);
  }
  at(kSlotCount) = Slot{};
  writeAllSlots();
  int moved = 0;
  for (int i = gap; i <= kSlotCount && at(i).icon != 0; ++i) {
    ++moved;
  }
  return moved;
}

bool Inventory::scrollForward() {
  if (page_ >= kLastPage) {
    return false;
  }
  const Slot& first = at(kSlotsPerPage * (page_ + 1) + 1);
  if (first.icon == 0 || shownCount(first) == 0) {
    return false;
  }
  ++page_;
  return true;
}

bool Inventory::scrollBack() {
  if (page_ == 0) {
    return false;
  }
  --page_;
  return true;
}

int Inventory::layoutPosition(int slot) const {
  const int position = slot - kSlotsPerPage * page_;
  return position < 1 ? 0 : position;
}

bool Inventory::shownOut(int icon) const {
  return dragged_ == icon || (inspect_ && inspect_->slotShownOut && inspect_->icon == icon);
}

SlotView Inventory::slot(int slot) const {
  if (!validSlot(slot)) {
    return {};
  }
  const Slot& held = at(slot);
  if (held.icon == 0) {
    return {};
  }
  const int shown = shownCount(held);
  if (shown == 0) {
    return {SlotLook::Reserved, 0, {}};
  }
  if (shownOut(held.icon)) {
    return {SlotLook::ShownOut, 0, {}};
  }
  const bool showCount = shown > 1 || rules_.countShown.contains(held.icon);
  return {SlotLook::Holding, held.icon, showCount ? std::to_string(shown) : std::string()};
}

int Inventory::slotOf(int icon) const {
  if (icon == 0) {
    return 0;
  }
  for (int i = 1; i <= kSlotCount; ++i) {
    if (at(i).icon == icon) {
      return i;
    }
  }
  return 0;
}

int Inventory::count(int icon) const {
  const int held = slotOf(icon);
  return held == 0 ? 0 : at(held).count;
}

std::vector<int> Inventory::icons() const {
  std::vector<int> held;
  for (const auto& slot : slots_) {
    if (slot.icon != 0) {
      held.push_back(slot.icon);
    }
  }
  return held;
}

void Inventory::writeSlot(int slot) {
  const Slot& held = at(slot);
  const std::optional<HeldStack> stack =
      held.icon == 0 ? std::nullopt : std::optional<HeldStack>(HeldStack{held.icon, held.count});
  data_.record().set(slotRecordKey(slot), makeSlotRecord(slot, stack));
}

void Inventory::writeAllSlots() {
  for (int i = 1; i <= kSlotCount; ++i) {
    writeSlot(i);
  }
}

}  // namespace pelverine::framework
