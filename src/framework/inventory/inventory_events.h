#pragma once
// What the inventory tells its view and the level's rules: an item landed, an
// item (or one unit of it) left, later items moved down.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace pelverine::framework {

// A picked-up item's flight has ended. `slot` is where the item is now; 0 when
// the item was taken away again while it flew (its flag stays set).
struct ItemLanded {
  int icon = 0;
  int slot = 0;
  std::string flag;
};

// Units of an item left the inventory. `remaining` is what its slot still
// holds; at 0 the slot emptied and a compaction follows. `wasDragged`: the
// item was being dragged, so a drop used it up (its drag ends with it).
struct ItemRemoved {
  int icon = 0;
  int slot = 0;
  int count = 0;
  int remaining = 0;
  bool wasDragged = false;
};

// The items of slots gap+1 to gap+moved moved down one slot each.
struct SlotsCompacted {
  int gap = 0;
  int moved = 0;
};

using InventoryEvent = std::variant<ItemLanded, ItemRemoved, SlotsCompacted>;

// The listeners of one inventory. A listener may subscribe, unsubscribe or
// even destroy the inventory while an event is being delivered.
class InventoryEvents {
 public:
  using Listener = std::function<void(const InventoryEvent&)>;

  // Keeps a listener subscribed for as long as it lives.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

    void cancel();

   private:
    friend class InventoryEvents;
    struct Registry;
    Subscription(std::weak_ptr<Registry> registry, std::uint64_t id)
        : registry_(std::move(registry)), id_(id) {}
    std::weak_ptr<Registry> registry_;
    std::uint64_t id_ = 0;
  };

  InventoryEvents();

  [[nodiscard]] Subscription subscribe(Listener listener);
  // Calls every listener subscribed when the delivery began and still
  // subscribed when its turn comes, in subscription order.
  void emit(const InventoryEvent& event) const;

 private:
  std::shared_ptr<Subscription::Registry> registry_;
};

struct InventoryEvents::Subscription::Registry {
  std::map<std::uint64_t, Listener> listeners;
  std::uint64_t nextId = 1;
};

}  // namespace pelverine::framework
