#pragma once
// What a tap on a level's download slot does: queues the level's download,
// after asking unless the player said not to ask, or says the network is
// down; deletes a stored level's pack, after asking likewise. Progress is
// never touched.

#include <functional>

#include "host/downloads/download_queue.h"
#include "host/level_grid.h"
#include "host/record/main_storage.h"
#include "platform/display/node.h"
#include "shell/kit/screen_kit.h"
#include "shell/panels/confirm_panel.h"
#include "shell/panels/offline_panel.h"

namespace pelverine::shell {

class DownloadSlotFlow {
 public:
  DownloadSlotFlow(ScreenParts parts, display::Node& parent, host::MainStorage& main,
                   host::downloads::DownloadQueue& queue);

  // A tap on the slot of `level`, painted as `state`.
  void Downloadlevelclicked1(int level, host::DownloadSlotState state);
  // Level select is shown: the download question and the offline note go.
  void enter();
  // The title or the language screen is shown: the delete question goes too.
  void leave();

  bool networkDown() const { return !queue_.networkUp(); }
  // The no-network popup shows while the network is down, else it goes.
  void nointernet_popup_show();

 private:
  void askToDownload();
  void askToDelete();

  host::MainStorage& main_;
  host::downloads::DownloadQueue& queue_;
  ConfirmPanel download_;  // "level_load_popup"
  ConfirmPanel delete_;    // "level_delete_popup"
  OfflinePanel offline_;   // "nointernet_popup"
  int d_level_num = 0;     // the level of the slot tapped last
};

}  // namespace pelverine::shell
