#pragma once
// The level's pointer-input lock, held by whoever needs input off for a while.

#include <cstddef>
#include <functional>
#include <memory>

namespace pelverine::framework::clips {

// Switches the level's pointer input off while any hold on it exists. Each
// hold is released by the one who took it, or when the hold is destroyed, so
// an owner that goes away mid-animation (a clip destroyed by a change of
// scene) can never leave the level locked, and one owner's release never
// lifts another's lock.
class InputLock {
 public:
  struct Shared;  // the count and listener, defined with the lock

  // One owner's share of the lock; releasing it twice is harmless.
  class Hold {
   public:
    Hold() = default;
    Hold(Hold&& other) noexcept;
    Hold& operator=(Hold&& other) noexcept;
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold();

    void release();
    bool held() const { return held_; }

   private:
    friend class InputLock;
    explicit Hold(std::weak_ptr<Shared> lock) : lock_(std::move(lock)), held_(true) {}
    std::weak_ptr<Shared> lock_;  // weak: a lock gone first leaves the hold harmless
    bool held_ = false;
  };

  // Told true when the first hold is taken and false when the last goes.
  using Listener = std::function<void(bool locked)>;

  explicit InputLock(Listener onChange = {});
  ~InputLock();
  InputLock(const InputLock&) = delete;
  InputLock& operator=(const InputLock&) = delete;

  [[nodiscard]] Hold hold();
  bool locked() const;
  std::size_t holdCount() const;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace pelverine::framework::clips
