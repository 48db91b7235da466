#pragma once
// A drawer, lid or box that opens when pressed: for good, or (the re-locking
// form) closing again after each press until its lock flag is set.

#include <optional>
#include <string>
#include <vector>

#include "framework/clips/content_clip.h"
#include "framework/clips/params.h"

namespace pelverine::framework::clips {

// An openable: a press on `mc` at step 1 plays "draw", writes its flag and
// plays from step 2 to the final step. The plain form stands open whenever
// its flag is set. The re-locking form ignores its flag: step 2 jumps to the
// final step when the lock flag is set, otherwise the closing step goes back
// to step 1; step 1 stands open only when a drop has set the opened flag, or
// has filled every socket of the clip. The two-stage form stops half open at
// the second stage's step: its flag puts it there, and a second press on `mc`
// writes the second flag and plays on to the final step, where it stands
// whenever that flag is set. A re-locking openable may have a second stage
// too: the drop then opens it to that stage, where a press opens it on.
// An openable that is not remembered writes its flags but never reads them:
// every visit finds it closed (or at its second stage, once a drop opened it
// there), and a press opens it again.
class OpenableClip final : public ContentClip {
 public:
  struct Relock {
    std::optional<std::string> lockFlag;  // none: every press closes again
    int closingStep = 0;
    std::optional<std::string> openedFlag;
    int dropEntryStep = 0;  // where the drop that sets openedFlag plays from
    std::optional<HiddenElement> hotspot;
  };
  struct Stage {
    int step = 0;      // where the first stage stops
    std::string flag;  // written by the second press
  };
  // A socket of a re-locking openable: a clip that rests at step 1 until its
  // drop plays it and shows its end once the flag is set.
  struct Socket {
    std::string element;
    std::string flag;
  };
  struct Params {
    std::string flag;
    bool remembered = true;  // a set flag opens it on a later visit
    int finalStep = 0;
    std::optional<int> object;
    bool hideHints = false;
    bool locksInput = false;  // input stays off while it opens
    std::optional<Relock> relock;
    std::vector<Socket> sockets;  // all filled: the re-locking form stands open
    std::optional<Stage> second;
    // An element of the open clip hidden once a flag is set (a hotspot spent).
    std::optional<HiddenElement> hotspot;
    static Params fromJson(const ParamReader& params);
  };

  OpenableClip(display::Clip& clip, Params params, ContentHost& host);
  void attach() override;

 private:
  void atStart();
  // Shows the filled sockets filled; true when every socket is.
  bool restSockets();
  bool droppedOpen();
  void press();
  void atSecondStage();
  void atEnd();

  Params params_;
};

}  // namespace pelverine::framework::clips
