#pragma once
// Calling a callback that its owner may have left unset: parts handed to a
// panel or a rule are often optional.

#include <functional>

namespace pelverine::runtime {

// The test's answer, or false when there is no test.
inline bool ask(const std::function<bool()>& test) { return test && test(); }

// Runs the action when there is one.
inline void run(const std::function<void()>& action) {
  if (action) action();
}

}  // namespace pelverine::runtime
