/*
 * Delivers inventory events to listeners held in a shared map keyed by rising ids. Subscribing
 * returns a move-only handle, and destroying, cancelling or overwriting the handle erases its
 * entry. Handles refer to the map weakly, so one may outlive the events object; cancelling then
 * just clears the handle.
 */
#include "framework/inventory/inventory_events.h"

#include <vector>

namespace pelverine::framework {

InventoryEvents::Subscription::Subscription(Subscription&& other) noexcept
    : registry_(std::move(other.registry_)), id_(other.id_) {
  other.id_ = 0;
}

InventoryEvents::Subscription& InventoryEvents::Subscription::operator=(
    Subscription&& other) noexcept {
  if (this != &other) {
    cancel();
    registry_ = std::move(other.registry_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

InventoryEvents::Subscription::~Subscription() { cancel(); }

void InventoryEvents::Subscription::cancel() {
  if (auto registry = registry_.lock()) {
    registry->listeners.erase(id_);
  }
  registry_.reset();
  id_ = 0;
}

InventoryEvents::InventoryEvents() : registry_(std::make_shared<Subscription::Registry>()) {}

InventoryEvents::Subscription InventoryEvents::subscribe(Listener listener) {
  const std::uint64_t id = registry_->nextId++;
  registry_->listeners.emplace(id, std::move(listener));
  return Subscription(registry_, id);
}

void InventoryEvents::emit(const InventoryEvent& event) const {
  // Held locally so that a listener that destroys the inventory does not pull
  // the registry away from under this loop.
  const auto registry = registry_;
  // The ids are copied first because a listener may add or erase entries mid-loop. With ids 1, 2
  // and 3, if 1 cancels 2 and subscribes 4, this delivery calls 1 and 3.
  std::vector<std::uint64_t> ids;
  ids.reserve(registry->listeners.size());
  for (const auto& [id, listener] : registry->listeners) {
    ids.push_back(id);
  }
  for (const std::uint64_t id : ids) {
    auto found = registry->listeners.find(id);
    if (found == registry->listeners.end()) {
      continue;
    }
    const Listener listener = found->second;  // a copy: it may unsubscribe itself
    listener(event);
  }
}

}  // namespace pelverine::framework
