#pragma once
// The shell's side of paid hints: which hints the player owns, and the
// charge for one that is not owned yet.

#include <functional>
#include <set>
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

// Both members are required. `charge` answers once with whether the hint was
// paid for; it may answer inside the call, later, or never (the player left
// the shell's short-of-coins panel for the store).
struct HintPayment {
  std::function<bool(std::string_view key)> owns;
  std::function<void(const HintRequest& request, std::function<void(bool paid)> answer)> charge;
};

// The stand-in the game uses until the coin economy exists: every hint is
// granted at once and owned from then on, for as long as this object lives.
class FreeHints {
 public:
  // The returned payment refers to this object, which must outlive it.
  HintPayment payment();
  bool owns(std::string_view key) const { return owned_.contains(key); }

 private:
  std::set<std::string, std::less<>> owned_;
};

}  // namespace pelverine::framework::hints
