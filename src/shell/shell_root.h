#pragma once
// The shell's root object: it owns the shell timeline, whose labelled steps are
// the screens, and wires one component per concern onto it.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/display/clip.h"
#include "platform/display/clip_library.h"
#include "platform/display/stage.h"
#include "platform/sound/audio.h"
#include "platform/time/scheduler.h"

namespace pelverine::shell {

// What the shell is given by the host that runs it.
struct ShellServices {
  display::Stage& stage;
  display::ClipLibrary& library;
  time::Scheduler& scheduler;
  sound::Audio& audio;
  // Opens a level and shows it where its record left off.
  std::function<bool(int level)> openLevel;
};

// Names the shell pack must define.
inline constexpr const char* kShellTimelineSymbol = "ShellRoot";
inline constexpr const char* kLogoSymbol = "Brumwell";
inline constexpr const char* kLogoClip = "logo";
inline constexpr const char* kLogoSound = "logo";

class ShellRoot {
 public:
  // The logo animation's steps: step 1 rests, launch starts it at step 2 and
  // its last step hands over to the start-up chain.
  static constexpr int kLogoFirstStep = 2;
  static constexpr int kLogoLastStep = 72;

  explicit ShellRoot(ShellServices services);
  ShellRoot(const ShellRoot&) = delete;
  ShellRoot& operator=(const ShellRoot&) = delete;

  // The launch script of the timeline's first step: runs once per process.
  // Returns false (with `error`) when the shell pack lacks what launch needs.
  bool launch(std::string& error);

  // Lifecycle, from the host.
  void deActivate();
  void Activate();
  void backKey();

  // The label of the screen shown (the timeline's current label).
  std::string screen() const;
  bool inBackground() const { return _isAppInBackground; }

 private:
  void logoFinished();

  ShellServices services_;
  display::Clip* timeline_ = nullptr;   // owned by the stage
  display::Node* logoScene_ = nullptr;  // the logo's backdrop and animation, on the timeline
  display::Clip* Brumwell = nullptr;    // the maker's logo animation, inside logoScene_
  bool _isAppInBackground = false;      // the application is in the background
};

}  // namespace pelverine::shell
