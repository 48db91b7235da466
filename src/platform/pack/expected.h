#pragma once
// A value or the reason there is none. Pack functions return this so that a
// bad archive becomes a message naming the pack and the problem, never an
// exception or a crash.

#include <string>
#include <utility>
#include <variant>

namespace pelverine::pack {

struct PackError {
  std::string message;  // names the pack and, where there is one, the entry
};

template <typename T>
class Expected {
 public:
  Expected(T value) : state_(std::move(value)) {}          // NOLINT: implicit by design
  Expected(PackError error) : state_(std::move(error)) {}  // NOLINT: implicit by design

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }

  // Only valid when ok().
  T& value() & { return std::get<T>(state_); }
  const T& value() const& { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }

  // Empty when ok().
  const std::string& error() const {
    return ok() ? emptyMessage() : std::get<PackError>(state_).message;
  }

 private:
  static const std::string& emptyMessage() {
    static const std::string empty;
    return empty;
  }

  std::variant<T, PackError> state_;
};

// For operations that produce nothing but may fail.
struct Done {};

}  // namespace pelverine::pack
