#pragma once
// The missions panel's rules: what it shows when it opens, what closing it
// records, and when it must open by itself at the start of play.

#include "framework/state/data.h"

namespace pelverine::framework::shared_ui {

// How the panel looks when it opens.
struct MissionsLook {
  bool firstDone = false;
  bool secondDone = false;
  // The status seal: 0 no mission done, 1 the first, 2 the second (which
  // outranks the first, as the second can only follow it in play).
  int status = 0;
  // Both done: the progress bar shows full while the panel is open.
  bool barFull = false;
};

MissionsLook missionsLook(const Data& data);

enum class CloseOutcome {
  KeepPlaying,
  LevelEnds,  // both missions done: the level goes to its end step
};

// Closing the panel acknowledges every mission done so far; with both done
// the game no longer counts as one to continue and its progress is full.
CloseOutcome closeMissions(Data& data);

// Whether the start of play opens the panel by itself: a mission that is
// done but whose panel was never closed after it.
bool missionAwaitsAcknowledgement(const Data& data);

}  // namespace pelverine::framework::shared_ui
