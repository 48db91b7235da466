#pragma once
// What a shell panel under test is built with: a clip library, the shell's
// sounds over a recording audio, the texts, a scheduler on a manual clock
// and the layer the panels go into.

#include "../framework/sound/recording_audio.h"
#include "host/record/main_storage.h"
#include "platform/display/clip_library.h"
#include "platform/display/node.h"
#include "platform/time/clock.h"
#include "platform/time/scheduler.h"
#include "shell/kit/screen_kit.h"

namespace pelverine::shell::testing {

struct PanelParts {
  ScreenParts parts() { return {library, scheduler, sound, texts}; }

  time::ManualClock clock{0};
  time::Scheduler scheduler{clock};
  display::ClipLibrary library;
  framework::level_sound::testing::RecordingAudio audio{{}};
  host::MainFields soundFields;
  ShellSound sound{audio, library, soundFields};
  ShellTexts texts;
  display::Node layer{"panels"};
};

}  // namespace pelverine::shell::testing
