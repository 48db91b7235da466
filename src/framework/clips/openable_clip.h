#pragma once
// A drawer, lid or box that opens when pressed: for good, or (the re-locking
// form) closing again after each press until its lock flag is set.

#include <optional>
#include <string>

#include "framework/clips/content_clip.h"
#include "framework/clips/params.h"

namespace pelverine::framework::clips {

// An openable: a press on `mc` at step 1 plays "draw", writes its flag and
// plays from step 2 to the final step. The plain form stands open whenever
// its flag is set. The re-locking form ignores its flag: step 2 jumps to the
// final step when the lock flag is set, otherwise the closing step goes back
// to step 1; step 1 stands open only when a drop has set the opened flag.
// The two-stage form stops half open at the second stage's step: its flag
// puts it there, and a second press on `mc` writes the second flag and plays
// on to the final step, where it stands whenever that flag is set.
class OpenableClip final : public ContentClip {
 public:
  struct Relock {
    std::string lockFlag;
    int closingStep = 0;
    std::string openedFlag;
    int dropEntryStep = 0;  // where the drop that sets openedFlag plays from
    std::optional<HiddenElement> hotspot;
  };
  struct Stage {
    int step = 0;      // where the first stage stops
    std::string flag;  // written by the second press
  };
  struct Params {
    std::string flag;
    int finalStep = 0;
    std::optional<int> object;
    bool hideHints = false;
    bool locksInput = false;  // input stays off while it opens
    std::optional<Relock> relock;
    std::optional<Stage> second;
    // An element of the open clip hidden once a flag is set (a hotspot spent).
    std::optional<HiddenElement> hotspot;
    static Params fromJson(const ParamReader& params);
  };

  OpenableClip(display::Clip& clip, Params params, ContentHost& host);
  void attach() override;

 private:
  void atStart();
  void press();
  void atSecondStage();
  void atEnd();

  Params params_;
};

}  // namespace pelverine::framework::clips
