#pragma once
// The shell's side of paid hints: which hints the player owns, and the
// charge for one that is not owned yet.

#include <functional>
#include <string>
#include <string_view>

namespace pelverine::framework::hints {

// One paid request, as the shell is asked it.
struct HintRequest {
  int level = 0;
  int number = 0;
  int kind = 0;
  std::string key;  // the owned-hint key of level and number
};

// `charge` answers once with whether the hint was paid for; it may answer
// inside the call, later, or never (the player left the shell's hint panel
// for the store or a video). An empty `owns` owns nothing; an empty `charge`
// gives no hint that is not owned.
struct HintPayment {
  std::function<bool(std::string_view key)> owns;
  std::function<void(const HintRequest& request, std::function<void(bool paid)> answer)> charge;
};

}  // namespace pelverine::framework::hints
