#pragma once
// A level's inventory as state: thirty slots kept in the saved record, item
// pick-ups in flight, the page shown, the item being dragged and the item
// being inspected. It draws nothing; its view reads it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/clips/input_lock.h"
#include "framework/inventory/inventory_events.h"
#include "framework/inventory/inventory_rules.h"
#include "framework/state/data.h"
#include "platform/time/scheduler.h"

namespace pelverine::framework {

inline constexpr int kSlotCount = 30;
inline constexpr int kSlotsPerPage = 5;
inline constexpr int kLastPage = kSlotCount / kSlotsPerPage - 1;
// How long a picked-up item's icon flies from the tap into its slot.
inline constexpr std::int64_t kFlightMs = 500;
// The largest stack a slot holds; a count text has room for two digits.
inline constexpr int kMaxStack = 99;

enum class SlotLook {
  Empty,     // no item
  Reserved,  // an item flies here and has not landed yet
  Holding,   // shows its item and count
  ShownOut,  // its item is being dragged or inspected: empty look, no count
};

// What one slot shows.
struct SlotView {
  SlotLook look = SlotLook::Empty;
  int icon = 0;           // the icon shown; 0 for the empty look
  std::string countText;  // empty when no count shows
};

// An item's icon on its way from the tap to its slot.
struct FlightView {
  std::uint64_t id = 0;  // tells one flight's tween from another's
  int icon = 0;
  double fromX = 0;  // stage position of the tap
  double fromY = 0;
  int targetSlot = 0;  // the slot it was sent to at the tap
};

enum class PickUpResult {
  Started,
  BadIcon,       // not one of the level's icons
  UnknownFlag,   // the flag is not one of the level's
  AlreadyTaken,  // the flag is set: the item was taken before
  Full,          // no empty slot, or the stack is at kMaxStack
};

enum class PressResult {
  Nothing,      // an empty or reserved slot, or an inspectable item while a view is open
  OpenInspect,  // the item's inspect view is to be shown (see inspectView())
  StartDrag,    // the item is being dragged (see dragged())
};

// The open inspect view: which item, which scene shows it, where it returns.
struct InspectState {
  int icon = 0;
  std::string view;
  std::string returnTo;
  // The item's slot shows it out (empty) while the view is open, until a
  // hint shown in the view puts it back.
  bool slotShownOut = true;
};

// Holds what the player carries and what is happening to it, so that the
// strip, the flying and dragged icons and the drop rules all read one truth.
class Inventory {
 public:
  // `data` holds the working record the slots are written to; `scheduler` runs
  // the flights; each flight holds `input` locked until it lands. All three
  // must outlive the inventory. `rules` come from a profile the level loader
  // has checked.
  Inventory(Data& data, time::Scheduler& scheduler, clips::InputLock& input, InventoryRules rules);
  Inventory(const Inventory&) = delete;
  Inventory& operator=(const Inventory&) = delete;

  // ---- game start ----
  // Builds the slots from the working record: all empty, and thirty empty slot
  // records written, when the record holds no saved game; else each saved
  // slot. Damaged slot records give empty slots, a second slot of an icon is
  // dropped, gaps close up, and the cleaned slots are written back. Returns one
  // line per repair. Ends every flight, drag and inspect view; page 0.
  std::vector<std::string> rebuild();

  // ---- pick-up ----
  // Takes one unit of `icon` by setting `flag`: the flag, the slot record (new
  // slot or a stack one larger) and the saved-game mark are written at once,
  // so a save at any moment holds the item. The icon then flies for kFlightMs
  // from (x, y); its slot shows it only when it lands.
  PickUpResult pickUp(int icon, std::string_view flag, double x, double y);
  // True while any item flies. Each flight keeps its own hold on the input
  // lock, which only its landing (or the end of the game) releases.
  bool holdsInput() const { return !flights_.empty(); }
  std::vector<FlightView> flights() const;

  // ---- press, drag, release ----
  // A press on slot 1..30 while `scene` is shown.
  PressResult press(int slot, std::string_view scene);
  std::optional<int> dragged() const { return dragged_; }
  // Ends the drag and shows the item in its slot again. Returns the dragged
  // icon for the level's drop rules, or nothing when no drag was in progress
  // or its item has gone meanwhile.
  std::optional<int> release();
  // The pointer left the display: the drag ends, nothing is used.
  void cancelDrag() { dragged_.reset(); }

  // ---- inspect views ----
  const std::optional<InspectState>& inspectView() const { return inspect_; }
  // The slot of the inspected item, or 0 when none (or the item has gone).
  int inspectedSlot() const;
  // The close button: shows the item in its slot again, uses it up when its
  // drop flags are all set, and returns the scene to go back to (nothing when
  // no view was open).
  std::optional<std::string> closeInspect();
  // The view was left another way (a hint showing another scene): the item
  // shows in its slot again and nothing is used.
  void leaveInspect() { inspect_.reset(); }
  // A hint shown over the view: the item shows in its slot again while the
  // view stays open.
  void showInspectedInSlot() {
    if (inspect_) inspect_->slotShownOut = false;
  }

  // ---- using items up ----
  // One unit of `icon`; its slot empties at the last one. False when no slot
  // holds the icon.
  bool useOne(int icon);
  // The whole stack of `icon`; returns how many went.
  int removeAll(int icon);

  // ---- pages ----
  int page() const { return page_; }
  // The next page opens only when its first slot shows an item.
  bool scrollForward();
  bool scrollBack();
  // Where slot 1..30 lies in the strip's layout for the shown page: positions
  // 1 to 5 are the window, higher ones lie outside it, 0 is parked.
  int layoutPosition(int slot) const;

  // ---- reading ----
  SlotView slot(int slot) const;
  // The slot holding `icon` (in flight or not), or 0.
  int slotOf(int icon) const;
  // Units held, those in flight included.
  int count(int icon) const;
  bool contains(int icon) const { return slotOf(icon) != 0; }
  // Held icons in slot order.
  std::vector<int> icons() const;

  [[nodiscard]] InventoryEvents::Subscription subscribe(InventoryEvents::Listener listener) {
    return events_.subscribe(std::move(listener));
  }

 private:
  struct Slot {
    int icon = 0;  // 0: empty
    int count = 0;
    int arriving = 0;  // units of `count` still in flight
  };
  struct Flight {
    FlightView view;
    std::string flag;
    time::TimerHandle timer;
    clips::InputLock::Hold hold;
  };

  Slot& at(int slot) { return slots_[static_cast<std::size_t>(slot - 1)]; }
  const Slot& at(int slot) const { return slots_[static_cast<std::size_t>(slot - 1)]; }
  bool validSlot(int slot) const { return slot >= 1 && slot <= kSlotCount; }
  bool shownOut(int icon) const;
  int shownCount(const Slot& slot) const { return slot.count - slot.arriving; }
  void land(std::uint64_t flightId);
  // Empties slot `gap`, moves every later item down one slot and writes all
  // slot records. Returns how many items moved.
  int compactFrom(int gap);
  void writeSlot(int slot);
  void writeAllSlots();

  Data& data_;
  time::Scheduler& scheduler_;
  clips::InputLock& input_;
  InventoryRules rules_;
  std::vector<Slot> slots_;
  std::vector<Flight> flights_;
  std::uint64_t nextFlightId_ = 1;
  std::optional<int> dragged_;
  std::optional<InspectState> inspect_;
  int page_ = 0;
  InventoryEvents events_;
};

}  // namespace pelverine::framework
