// Counting the holds on the input lock.
#include "framework/clips/input_lock.h"

#include <utility>

namespace pelverine::framework::clips {

// The lock's count and listener, shared weakly with every hold.
struct InputLock::Shared {
  std::size_t holds = 0;
  Listener onChange;
};

// The moved-from hold is left empty, so its destructor gives nothing back.
InputLock::Hold::Hold(Hold&& other) noexcept
    : lock_(std::exchange(other.lock_, {})), held_(std::exchange(other.held_, false)) {}

InputLock::Hold& InputLock::Hold::operator=(Hold&& other) noexcept {
  if (this != &other) {
    // The share already held goes back first; overwriting it would leave the count too high for
    // good.
    release();
    lock_ = std::exchange(other.lock_, {});
    held_ = std::exchange(other.held_, false);
  }
  return *this;
}

InputLock::Hold::~Hold() { release(); }

void InputLock::Hold::release() {
  if (!held_) return;
  held_ = false;
  const auto shared = lock_.lock();
  lock_.reset();
  // Only the step to zero is announced: with two holds, the first release leaves 1 and is silent,
  // the second calls onChange(false).
  if (shared && shared->holds > 0 && --shared->holds == 0 && shared->onChange) {
    shared->onChange(false);
  }
}

InputLock::InputLock(Listener onChange) : shared_(std::make_shared<Shared>()) {
  shared_->onChange = std::move(onChange);
}

InputLock::~InputLock() = default;

InputLock::Hold InputLock::hold() {
  // The count rises before the listener runs, so locked() is already true inside it.
  if (shared_->holds++ == 0 && shared_->onChange) shared_->onChange(true);
  return Hold(shared_);
}

bool InputLock::locked() const { return shared_->holds > 0; }

std::size_t InputLock::holdCount() const { return shared_->holds; }

}  // namespace pelverine::framework::clips
