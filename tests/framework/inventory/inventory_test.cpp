// The inventory model: pick-ups that are saved at the tap, stacks and counts,
// compaction while items fly, are dragged or inspected, restoring damaged
// records, and the page arithmetic.

#include "framework/inventory/inventory.h"

#include <gtest/gtest.h>

#include <memory>

namespace pelverine::framework {
namespace {

using storage::Value;

// Icons as level 1 uses them.
constexpr int kClue = 1;
// Icons with no entry in inspectViews, such as this one, are dragged when pressed; kClue, kBox and
// kBoxTwo open a view instead.
constexpr int kStone = 2;
constexpr int kBox = 3;
constexpr int kSkull = 4;
constexpr int kShovel = 5;
constexpr int kBoxTwo = 6;
constexpr int kKey = 9;
constexpr int kButton = 27;  // count-shown, stacks of two
// Icons are numbered from 1, so this is also the highest valid icon: 28 is accepted and 29 is
// refused as BadIcon.
constexpr int kIconCount = 28;

// The range must cover every flag the tests pick up under, up to obj_taken60, and must leave out
// obj_taken99, which stands for an unknown flag.
DataLayout layout() {
  DataLayout made;
  made.families = {{"obj_taken", "", 1, 65}, {"obj_hit", "", 1, 65}};
  return made;
}

// The Clue has a view but no drop entry, while the Box and the second Box are used up on closing
// once their flag is set. Icons missing from countShown show no number for a single unit.
InventoryRules rules() {
  InventoryRules made;
  made.iconCount = kIconCount;
  made.countShown = {27, 28};
  made.inspectViews = {{kClue, "iner1"}, {kBox, "iner4"}, {kBoxTwo, "iner5"}};
  made.inspectDrops = {{kBox, {"obj_taken8"}}, {kBoxTwo, {"obj_taken22"}}};
  return made;
}

// Turns events into text so that a test can compare a whole sequence, order included. The last
// branch relies on only three event types: std::get throws if the variant holds anything else.
std::string describe(const InventoryEvent& event) {
  if (const auto* landed = std::get_if<ItemLanded>(&event)) {
    return "landed " + std::to_string(landed->icon) + " in " + std::to_string(landed->slot) + " (" +
           landed->flag + ")";
  }
  if (const auto* removed = std::get_if<ItemRemoved>(&event)) {
    return "removed " + std::to_string(removed->count) + " of " + std::to_string(removed->icon) +
           " from " + std::to_string(removed->slot) + ", " + std::to_string(removed->remaining) +
           " left" + (removed->wasDragged ? ", dragged" : "");
  }
  const auto& compacted = std::get<SlotsCompacted>(event);
  return "compacted from " + std::to_string(compacted.gap) + ", " +
         std::to_string(compacted.moved) + " moved";
}

// Builds a slot entry as the record stores it: occupied mark, slot number, icon, count. For
// example, held(1, kShovel, 1) is the list true, 1, 5, 1.
Value held(int slot, int icon, int count) {
  storage::List made;
  made.push(Value::boolean(true));
  made.push(Value::integer(slot));
  made.push(Value::integer(icon));
  made.push(Value::integer(count));
  return made;
}

class InventoryTest : public ::testing::Test {
 protected:
  // The order of these members matters, because they are destroyed from last to first. The
  // inventory cancels its timers and lets go of input when it dies, so the scheduler and the input
  // lock must be declared before it.
  time::ManualClock clock;
  time::Scheduler scheduler{clock};
  Data data{layout()};
  clips::InputLock input;
  std::unique_ptr<Inventory> inventory;
  std::vector<std::string> events;
  InventoryEvents::Subscription subscription;
  // Numbers the flags for take(), since a flag that is already set gives AlreadyTaken. Flags
  // written out in a test must stay clear of the numbers take() has used: after two calls,
  // obj_taken1 and obj_taken2 are spent.
  int nextObject = 1;

  void SetUp() override { start(); }

  // A game start on the current working record.
  std::vector<std::string> start() {
    // The new inventory is built before the assignment destroys the old one, so for a moment both
    // exist. Destroying the old one cancels the flights it still had.
    inventory = std::make_unique<Inventory>(data, scheduler, input, rules());
    // Listening starts before the rebuild, so events sent during it would be recorded as well.
    subscription =
        inventory->subscribe([this](const InventoryEvent& e) { events.push_back(describe(e)); });
    return inventory->rebuild();
  }

  // Moves time by exactly one flight, so everything picked up at the current moment lands in this
  // one call.
  void fly() {
    clock.advance(kFlightMs);
    scheduler.runDue(clock.nowMs());
  }

  // Picks up one of `icon` under a fresh flag and lets it land.
  void take(int icon) {
    const std::string flag = "obj_taken" + std::to_string(nextObject++);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test would
    // carry on without the item.
    ASSERT_EQ(inventory->pickUp(icon, flag, 0, 0), PickUpResult::Started);
    fly();
  }

  // Reads the record directly instead of asking the inventory, so it shows what a save made at
  // this moment would hold.
  Value saved(int slot) const { return data.record().get("inv" + std::to_string(slot)); }
  static Value empty() { return storage::List(); }

  std::vector<int> icons() const { return inventory->icons(); }
};

TEST_F(InventoryTest, APickUpIsSavedAtTheTapAndShownAtTheLanding) {
  // The rebuild in SetUp has already written an empty list to each slot, and doing so does not
  // mark the record as saved.
  for (int i = 1; i <= kSlotCount; ++i) {
    ASSERT_EQ(saved(i), empty()) << "slot " << i;
  }
  EXPECT_FALSE(data.recordSaved()) << "no Continue before the first pick-up";

  ASSERT_EQ(inventory->pickUp(kShovel, "obj_taken5", 300, 200), PickUpResult::Started);
  // A save now, mid-flight, must already hold flag, slot and saved mark.
  EXPECT_TRUE(data.flag("obj_taken5"));
  EXPECT_TRUE(data.record().get("obj_taken5").boolOr(false));
  EXPECT_EQ(saved(1), held(1, kShovel, 1));
  EXPECT_TRUE(data.recordSaved());
  // The screen catches up only at the landing.
  EXPECT_EQ(inventory->slot(1).look, SlotLook::Reserved);
  EXPECT_TRUE(inventory->holdsInput());
  EXPECT_TRUE(input.locked());
  ASSERT_EQ(inventory->flights().size(), 1U);
  EXPECT_EQ(inventory->flights()[0].targetSlot, 1);
  EXPECT_TRUE(events.empty());

  // The landing is due at exactly kFlightMs: one millisecond earlier the flight still holds input,
  // and the next millisecond ends it.
  clock.advance(kFlightMs - 1);
  scheduler.runDue(clock.nowMs());
  EXPECT_TRUE(inventory->holdsInput());
  clock.advance(1);
  scheduler.runDue(clock.nowMs());
  EXPECT_FALSE(inventory->holdsInput());
  EXPECT_FALSE(input.locked());
  EXPECT_EQ(events, (std::vector<std::string>{"landed 5 in 1 (obj_taken5)"}));
  const SlotView shown = inventory->slot(1);
  EXPECT_EQ(shown.look, SlotLook::Holding);
  EXPECT_EQ(shown.icon, kShovel);
  EXPECT_EQ(shown.countText, "");
}

TEST_F(InventoryTest, AGameResumedFromAMidFlightSaveHoldsTheItem) {
  take(kStone);
  ASSERT_EQ(inventory->pickUp(kButton, "obj_taken27", 0, 0), PickUpResult::Started);
  ASSERT_EQ(inventory->pickUp(kButton, "obj_taken28", 0, 0), PickUpResult::Started);

  // The level is left before either Button lands and started again.
  EXPECT_TRUE(start().empty());
  EXPECT_FALSE(input.locked()) << "the old game's flights let go of input";
  EXPECT_EQ(icons(), (std::vector<int>{kStone, kButton}));
  // Both Buttons were counted in the record at their taps, so the rebuild shows 2 although neither
  // one landed.
  EXPECT_EQ(inventory->slot(2).countText, "2");
  events.clear();
  fly();
  EXPECT_TRUE(events.empty()) << "the old flights died with the old game";
}

TEST_F(InventoryTest, StacksShareOneSlotAndShowCountsByTheCountRule) {
  struct Case {
    int icon;
    const char* afterOne;
  };
  // The Button is in countShown and shows "1" for a single unit, while the Key shows nothing; both
  // show "2" for two. Each pass uses up what it took, so the next one starts with no items.
  for (const Case c : {Case{kButton, "1"}, Case{kKey, ""}}) {
    SCOPED_TRACE(c.icon);
    take(c.icon);
    const int slot = inventory->slotOf(c.icon);
    EXPECT_EQ(inventory->slot(slot).countText, c.afterOne);

    // The second one is counted in the record at once, on screen at landing.
    ASSERT_EQ(inventory->pickUp(c.icon, "obj_taken" + std::to_string(nextObject++), 0, 0),
              PickUpResult::Started);
    EXPECT_EQ(saved(slot), held(slot, c.icon, 2));
    EXPECT_EQ(inventory->slot(slot).countText, c.afterOne);
    fly();
    EXPECT_EQ(inventory->slot(slot).countText, "2");

    EXPECT_TRUE(inventory->useOne(c.icon));
    EXPECT_EQ(inventory->slot(slot).countText, c.afterOne);
    EXPECT_EQ(saved(slot), held(slot, c.icon, 1));
    EXPECT_TRUE(inventory->useOne(c.icon));
    EXPECT_FALSE(inventory->contains(c.icon));
    EXPECT_FALSE(inventory->useOne(c.icon));
  }
}

TEST_F(InventoryTest, ASecondItemFliesToItsStackOnAnotherPage) {
  // Icons 1 to 7 fill slots 1 to 7. Slot 7 belongs to the second page, slots 6 to 10, while the
  // first page is shown.
  for (int icon = 1; icon <= 7; ++icon) {
    take(icon);
  }
  ASSERT_EQ(inventory->pickUp(7, "obj_taken40", 0, 0), PickUpResult::Started);
  ASSERT_EQ(inventory->flights().size(), 1U);
  EXPECT_EQ(inventory->flights()[0].targetSlot, 7);
  EXPECT_EQ(inventory->page(), 0) << "a pick-up does not scroll";
  fly();
  EXPECT_EQ(inventory->slot(7).countText, "2");
}

TEST_F(InventoryTest, UsingUpTheLastUnitMovesLaterItemsDownInOrder) {
  for (const int icon : {kClue, kStone, kBox, kSkull, kShovel}) {
    take(icon);
  }
  // The extra Skulls join the one in slot 4, so the slots hold Clue, Stone, Box, three Skulls and
  // Shovel.
  take(kSkull);
  take(kSkull);  // a stack of 3
  events.clear();

  EXPECT_TRUE(inventory->useOne(kStone));
  EXPECT_EQ(icons(), (std::vector<int>{kClue, kBox, kSkull, kShovel}));
  // Each moved entry also carries its new slot number: the Box goes from 3 to 2, the Skulls from 4
  // to 3 and the Shovel from 5 to 4, which leaves slot 5 empty.
  EXPECT_EQ(saved(2), held(2, kBox, 1));
  EXPECT_EQ(saved(3), held(3, kSkull, 3));
  EXPECT_EQ(saved(4), held(4, kShovel, 1));
  EXPECT_EQ(saved(5), empty());
  EXPECT_EQ(inventory->slot(5).look, SlotLook::Empty);

  EXPECT_EQ(inventory->removeAll(kSkull), 3) << "the whole stack goes";
  EXPECT_EQ(icons(), (std::vector<int>{kClue, kBox, kShovel}));
  EXPECT_EQ(saved(3), held(3, kShovel, 1));
  EXPECT_EQ(inventory->removeAll(kSkull), 0);
  // Each removal is reported before the compaction it causes. "3 of 4" means three units of icon
  // 4, not three out of four, and removing an item that is not held sends no event.
  EXPECT_EQ(events, (std::vector<std::string>{
                        "removed 1 of 2 from 2, 0 left", "compacted from 2, 3 moved",
                        "removed 3 of 4 from 3, 0 left", "compacted from 3, 1 moved"}));
}

TEST_F(InventoryTest, AnItemLandsInTheSlotItWasMovedToDuringItsFlight) {
  take(kClue);
  take(kStone);
  ASSERT_EQ(inventory->pickUp(kKey, "obj_taken9", 0, 0), PickUpResult::Started);
  ASSERT_EQ(inventory->flights()[0].targetSlot, 3);

  // A delayed follow-up removes an item while the Key flies, and a clip's
  // final step lets go of its own hold on input.
  inventory->removeAll(kClue);
  input.hold().release();
  EXPECT_TRUE(input.locked()) << "only the landing ends the flight's lock";
  EXPECT_EQ(inventory->slot(2).look, SlotLook::Reserved);
  // The record follows the move at once, so a save made before the landing already has the Key in
  // slot 2.
  EXPECT_EQ(saved(2), held(2, kKey, 1));
  EXPECT_EQ(saved(3), empty());
  events.clear();
  fly();
  EXPECT_EQ(events, (std::vector<std::string>{"landed 9 in 2 (obj_taken9)"}));
  EXPECT_EQ(inventory->slot(2).icon, kKey);

  // The freed slot 3 takes the next item; nothing is overwritten or lost.
  take(kShovel);
  EXPECT_EQ(icons(), (std::vector<int>{kStone, kKey, kShovel}));
  EXPECT_EQ(saved(3), held(3, kShovel, 1));
}

TEST_F(InventoryTest, AnItemTakenAwayDuringItsFlightStaysGone) {
  take(kClue);
  ASSERT_EQ(inventory->pickUp(kKey, "obj_taken9", 0, 0), PickUpResult::Started);
  inventory->removeAll(kKey);
  events.clear();
  fly();
  // Slot 0 means the item has no slot any more. The landing is still reported, and it is needed
  // because it ends the flight's hold on input.
  EXPECT_EQ(events, (std::vector<std::string>{"landed 9 in 0 (obj_taken9)"}));
  EXPECT_EQ(icons(), (std::vector<int>{kClue}));
  EXPECT_FALSE(inventory->holdsInput());

  // Two of a stack in flight, one used meanwhile: one is left to land.
  ASSERT_EQ(inventory->pickUp(kButton, "obj_taken27", 0, 0), PickUpResult::Started);
  ASSERT_EQ(inventory->pickUp(kButton, "obj_taken28", 0, 0), PickUpResult::Started);
  // Both taps were counted, so the record goes from 2 to 1 here. Nothing has landed yet, so the
  // slot stays reserved, and the two landings together show only the one unit left.
  EXPECT_TRUE(inventory->useOne(kButton));
  EXPECT_EQ(inventory->slot(2).look, SlotLook::Reserved);
  fly();
  EXPECT_EQ(inventory->slot(2).countText, "1");
  EXPECT_EQ(saved(2), held(2, kButton, 1));
}

TEST_F(InventoryTest, ADragSurvivesCompactionAndItsReleaseStillUsesTheItem) {
  take(kStone);
  take(kKey);
  take(kShovel);
  ASSERT_EQ(inventory->press(3, "main1"), PressResult::StartDrag);
  EXPECT_EQ(inventory->slot(3).look, SlotLook::ShownOut);

  // The Stone leaves slot 1, so the dragged Shovel moves from 3 to 2 and the shown-out look moves
  // with it.
  inventory->removeAll(kStone);
  EXPECT_EQ(inventory->dragged(), kShovel);
  EXPECT_EQ(inventory->slot(2).look, SlotLook::ShownOut);
  // A release only names the dragged icon and gives the slot its normal look back. Using the item
  // is a separate step, which the caller takes when the drop applies.
  EXPECT_EQ(inventory->release(), kShovel);
  EXPECT_EQ(inventory->slot(2).look, SlotLook::Holding);
  EXPECT_TRUE(inventory->useOne(kShovel));
  EXPECT_EQ(icons(), (std::vector<int>{kKey}));

  // A drag whose own item goes ends; its release drops nothing. The removal
  // says the item was dragged, though the compaction has ended the drag:
  // that is how a drop that used up the last unit is told from others.
  ASSERT_EQ(inventory->press(1, "main1"), PressResult::StartDrag);
  // Cleared after the press, so that the list below holds only what the removal itself sends.
  events.clear();
  inventory->removeAll(kKey);
  EXPECT_FALSE(inventory->dragged());
  EXPECT_FALSE(inventory->release());
  EXPECT_EQ(events, (std::vector<std::string>{
                        "removed 1 of " + std::to_string(kKey) + " from 1, 0 left, dragged",
                        "compacted from 1, 0 moved"}));

  // A cancelled drag uses nothing.
  take(kSkull);
  // The Key was the last item, so the Skull landed in slot 1.
  ASSERT_EQ(inventory->press(1, "main1"), PressResult::StartDrag);
  inventory->cancelDrag();
  EXPECT_FALSE(inventory->release());
  EXPECT_EQ(inventory->slot(1).look, SlotLook::Holding);
}

TEST_F(InventoryTest, AnInspectViewFollowsItsItemAndClosesCleanlyWhenItIsGone) {
  take(kStone);
  take(kBox);
  take(kKey);
  // The label passed with the press is the scene to return to, and closeInspect() hands it back
  // later.
  ASSERT_EQ(inventory->press(2, "zoom4"), PressResult::OpenInspect);
  ASSERT_TRUE(inventory->inspectView());
  EXPECT_EQ(inventory->inspectView()->view, "iner4");
  // Inside the view: another inspectable item does nothing, others drag.
  take(kClue);
  // The Clue landed in slot 4 and has a view of its own, so it is ignored while another view is
  // open. The Key in slot 3 has none and can be dragged.
  EXPECT_EQ(inventory->press(4, "iner4"), PressResult::Nothing);
  EXPECT_EQ(inventory->press(3, "iner4"), PressResult::StartDrag);
  inventory->cancelDrag();

  inventory->removeAll(kStone);
  EXPECT_EQ(inventory->inspectedSlot(), 1);
  EXPECT_EQ(inventory->slot(1).look, SlotLook::ShownOut);
  EXPECT_EQ(inventory->closeInspect(), "zoom4");
  EXPECT_EQ(inventory->slot(1).look, SlotLook::Holding) << "its drop flag is not set yet";

  ASSERT_EQ(inventory->press(1, "main1"), PressResult::OpenInspect);
  // The view stays open without an item, shown by inspected slot 0. Closing it still returns the
  // scene and leaves alone the Key that has moved into slot 1.
  inventory->removeAll(kBox);
  EXPECT_EQ(inventory->inspectedSlot(), 0);
  EXPECT_EQ(inventory->closeInspect(), "main1");
  EXPECT_EQ(icons(), (std::vector<int>{kKey, kClue}));
  EXPECT_FALSE(inventory->closeInspect()) << "no view is open any more";
}

TEST_F(InventoryTest, ClosingAViewUsesUpOnlyTheInspectedItem) {
  take(kBox);
  take(kBoxTwo);
  // With both drop flags set, either item could be used up by a close. Once the first Box goes,
  // the second moves into slot 1, so a close that went by slot number would take it too.
  data.setFlag("obj_taken8");
  data.setFlag("obj_taken22");
  ASSERT_EQ(inventory->press(1, "main1"), PressResult::OpenInspect);
  EXPECT_EQ(inventory->closeInspect(), "main1");
  EXPECT_EQ(icons(), (std::vector<int>{kBoxTwo})) << "the Box moved into the slot stays";

  // Left by a hint instead of the close button: nothing is used.
  ASSERT_EQ(inventory->press(1, "main1"), PressResult::OpenInspect);
  // Unlike closeInspect(), this does not act on the drop flag: obj_taken22 is set, yet the item
  // stays.
  inventory->leaveInspect();
  EXPECT_EQ(icons(), (std::vector<int>{kBoxTwo}));
  EXPECT_EQ(inventory->slot(1).look, SlotLook::Holding);
}

TEST_F(InventoryTest, ADamagedRecordGivesEmptySlotsAndIsWrittenBackClean) {
  data.markSaved();
  auto& record = data.record();
  // These writes go past the running inventory, which takes them in only when start() rebuilds
  // from the record.
  record.set("inv1", held(1, kShovel, 1));
  record.set("inv2", Value::text("junk"));
  record.set("inv3", held(3, 40, 1));  // no such icon
  record.set("inv4", held(4, kKey, 2));
  // An icon may hold only one slot. The first entry wins, so inv1 keeps the Shovel and this one is
  // reported.
  record.set("inv5", held(5, kShovel, 1));  // the Shovel again
  record.set("inv6", held(6, kClue, -1));
  // The number inside an entry is ignored on reading, so this counts as a good Button and is
  // written back with its real slot, 3.
  record.set("inv7", held(9, kButton, 1));  // stray position
  // inv8 to inv30 were never written.

  const std::vector<std::string> problems = start();
  ASSERT_EQ(problems.size(), 4U);
  for (const char* key : {"inv2", "inv3", "inv5", "inv6"}) {
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // problem text begins with the key.
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [key](const std::string& p) {
      return p.rfind(key, 0) == 0;
    })) << key;
  }
  // inv1, inv4 and inv7 survive and close up into slots 1 to 3.
  EXPECT_EQ(icons(), (std::vector<int>{kShovel, kKey, kButton}));
  EXPECT_EQ(inventory->slot(2).countText, "2");
  EXPECT_EQ(inventory->slot(3).countText, "1");
  EXPECT_EQ(saved(2), held(2, kKey, 2));
  EXPECT_EQ(saved(3), held(3, kButton, 1));
  for (int i = 4; i <= kSlotCount; ++i) {
    EXPECT_EQ(saved(i), empty()) << "slot " << i;
  }
}

TEST_F(InventoryTest, RefusedPickUpsChangeNothing) {
  data.setFlag("obj_taken3");
  struct Case {
    int icon;
    const char* flag;
    PickUpResult result;
  };
  // Each case breaks one condition only: the first two pair a bad icon with a free, known flag,
  // and the last two pair a good icon with a bad flag.
  for (const Case c : {Case{0, "obj_taken1", PickUpResult::BadIcon},
                       Case{kIconCount + 1, "obj_taken1", PickUpResult::BadIcon},
                       Case{kBox, "obj_taken99", PickUpResult::UnknownFlag},
                       Case{kBox, "obj_taken3", PickUpResult::AlreadyTaken}}) {
    SCOPED_TRACE(c.flag);
    EXPECT_EQ(inventory->pickUp(c.icon, c.flag, 0, 0), c.result);
  }
  EXPECT_FALSE(inventory->holdsInput());
  EXPECT_FALSE(data.recordSaved());
  EXPECT_FALSE(data.flag("obj_taken1"));
  EXPECT_TRUE(icons().empty());
}

TEST_F(InventoryTest, PagesOpenOnlyOverHeldItemsAndStayWhenEmptied) {
  for (int icon = 1; icon <= 11; ++icon) {
    take(icon);
  }
  struct Case {
    int slot;
    int position;
  };
  // The position is the slot minus five per page, and 0 for slots before the page. On page 2, slot
  // 11 gives 11 - 10 = 1, slot 30 gives 20 and slot 10 gives 0. Positions above 5 lie beyond the
  // page.
  auto positions = [this](std::initializer_list<Case> cases) {
    for (const Case c : cases) {
      EXPECT_EQ(inventory->layoutPosition(c.slot), c.position)
          << "page " << inventory->page() << ", slot " << c.slot;
    }
  };
  positions({{1, 1}, {5, 5}, {6, 6}, {30, 30}});
  EXPECT_FALSE(inventory->scrollBack());
  EXPECT_TRUE(inventory->scrollForward());
  positions({{5, 0}, {6, 1}, {10, 5}, {11, 6}});
  EXPECT_TRUE(inventory->scrollForward());
  positions({{10, 0}, {11, 1}, {30, 20}});
  EXPECT_FALSE(inventory->scrollForward()) << "slot 16 is empty";

  inventory->removeAll(11);
  EXPECT_EQ(inventory->page(), 2) << "an emptied page stays shown";
  EXPECT_EQ(inventory->slot(11).look, SlotLook::Empty);
  EXPECT_TRUE(inventory->scrollBack());
  // Only the first slot of the next page decides whether it opens; for page 2 that is slot 11.
  EXPECT_FALSE(inventory->scrollForward()) << "slot 11 is empty now";

  // A page whose first slot is only reserved does not open either.
  EXPECT_TRUE(inventory->scrollBack());
  // Ten items are left, so these fill slots 11 to 25 and the next pick-up reserves slot 26, the
  // first slot of page 5.
  for (int icon = 11; icon <= 25; ++icon) {
    take(icon);
  }
  ASSERT_EQ(inventory->pickUp(26, "obj_taken60", 0, 0), PickUpResult::Started);
  for (int page = 1; page <= 4; ++page) {
    EXPECT_TRUE(inventory->scrollForward());
  }
  EXPECT_FALSE(inventory->scrollForward()) << "slot 26 is reserved";
  fly();
  EXPECT_TRUE(inventory->scrollForward());
  EXPECT_EQ(inventory->page(), kLastPage);
  positions({{25, 0}, {26, 1}, {30, 5}});
  EXPECT_FALSE(inventory->scrollForward()) << "there is no slot 31";
}

TEST_F(InventoryTest, DestroyingTheInventoryCancelsItsFlights) {
  ASSERT_EQ(inventory->pickUp(kKey, "obj_taken9", 0, 0), PickUpResult::Started);
  inventory.reset();
  EXPECT_EQ(scheduler.pendingCount(), 0U);
  EXPECT_FALSE(input.locked());
  fly();
  EXPECT_TRUE(events.empty());

  // A listener may unload the level while a landing is delivered.
  start();
  // The restart restored the Key saved by the earlier tap, so this one joins its stack in slot 1
  // and the Stone gets slot 2.
  ASSERT_EQ(inventory->pickUp(kKey, "obj_taken10", 0, 0), PickUpResult::Started);
  ASSERT_EQ(inventory->pickUp(kStone, "obj_taken11", 0, 0), PickUpResult::Started);
  auto unload = inventory->subscribe([this](const InventoryEvent&) { inventory.reset(); });
  fly();
  EXPECT_EQ(inventory, nullptr);
  // The fixture's listener still noted the Key's landing. The Stone was due at the same moment,
  // but its flight ended with the inventory and reports nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"landed 9 in 1 (obj_taken10)"}));
}

}  // namespace
}  // namespace pelverine::framework
