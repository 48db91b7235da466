#pragma once
// An animation that plays once and stands finished.

#include <optional>
#include <string>

#include "framework/clips/content_clip.h"
#include "framework/clips/params.h"

namespace pelverine::framework::clips {

// Rests at step 1 until something plays it from step 2 and stops at its
// final step. The flag-triggered form plays by itself the first time its
// scene is shown with the condition set, marks itself played, and shows its
// end on every later visit. The self-starting form (a played flag without a
// condition) plays whenever it is shown until it has reached its final
// step, which marks it played.
class OneShotAnimation final : public ContentClip {
 public:
  struct Params {
    int finalStep = 0;
    std::optional<std::string> condition;
    std::optional<std::string> played;
    bool locksInput = false;                // input stays off while it plays
    std::optional<std::string> roomButton;  // opens with the final step
    static Params fromJson(const ParamReader& params);
  };

  OneShotAnimation(display::Clip& clip, Params params, ContentHost& host);
  void attach() override;

 private:
  void atStart();

  Params params_;
};

}  // namespace pelverine::framework::clips
