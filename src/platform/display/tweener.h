#pragma once
// Property animations of nodes over time, advanced by the main loop.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/display/node.h"
#include "platform/time/clock.h"

namespace pelverine::display {

enum class Ease { Linear, EaseOut, EaseInOut };

// End values of a tween; unset fields are left alone. Written with designated
// initialisers: {.x = 200, .alpha = 0}.
struct TweenTargets {
  std::optional<double> x{};
  std::optional<double> y{};
  std::optional<double> rotation{};
  std::optional<double> alpha{};
  std::optional<double> scaleX{};
  std::optional<double> scaleY{};
};

namespace detail {
struct TweenList;
}

// Owns a running tween: destroying or reassigning the handle cancels it (the
// node stays where it got to), unless detach() let it run on by itself.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenHandle&& other) noexcept;
  TweenHandle& operator=(TweenHandle&& other) noexcept;
  TweenHandle(const TweenHandle&) = delete;
  TweenHandle& operator=(const TweenHandle&) = delete;
  ~TweenHandle();

  void cancel();
  void detach();
  bool running() const;

 private:
  friend class Tweener;
  TweenHandle(std::weak_ptr<detail::TweenList> list, std::uint64_t id)
      : list_(std::move(list)), id_(id) {}

  std::weak_ptr<detail::TweenList> list_;
  std::uint64_t id_ = 0;
};

// Moves node properties from their values at the start to targets over a
// duration, then calls a completion callback. A tween whose node is destroyed
// stops without calling back.
class Tweener {
 public:
  explicit Tweener(const time::Clock& clock);
  ~Tweener();
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;

  // Starts from the node's current values at the clock's time now. A duration
  // of 0 or less reaches the targets on the next update.
  [[nodiscard]] TweenHandle to(Node& node, const TweenTargets& targets, std::int64_t durationMs,
                               Ease ease = Ease::Linear, std::function<void()> onComplete = {});
  // Sets every tween to its value at `nowMs`; finished ones complete.
  void update(std::int64_t nowMs);
  bool active() const;

 private:
  const time::Clock& clock_;
  std::shared_ptr<detail::TweenList> list_;
};

// The eased fraction for linear progress t in 0..1.
double ease(Ease kind, double t);

}  // namespace pelverine::display
