/*
 * Routes a tap on a slot by the state it was painted with: delete or download, either at once or
 * through a confirm panel. The flags level_delete_conform and level_download_conform in the main
 * record choose between the two ways, and the panels' check boxes write those same flags. The yes
 * answers come later and act on d_level_num, so the tap and the answer share that member.
 */
#include "shell/download_slot_flow.h"

namespace pelverine::shell {

DownloadSlotFlow::DownloadSlotFlow(ScreenParts parts, display::Node& parent,
                                   host::MainStorage& main, host::downloads::DownloadQueue& queue)
    : main_(main),
      queue_(queue),
      download_(parts, parent, "level_load_popup",
                {"dl.confirm.body", nullptr, "dl.confirm.yes", "dl.confirm.no"}),
      delete_(parts, parent, "level_delete_popup",
              {"dl.delete.body", "dl.delete.group.body", "dl.delete.yes", "dl.delete.no"}),
      offline_(parts, parent) {}

void DownloadSlotFlow::Downloadlevelclicked1(int level, host::DownloadSlotState state) {
  // Set before anything opens, because the yes actions read this member when they run and hold no
  // level of their own: after taps on 7 and then 9, a yes acts on 9.
  d_level_num = level;
  switch (state) {
    case host::DownloadSlotState::Stored:
      if (main_.fields().level_delete_conform) {
        queue_.Deletelevel(level);
      } else {
        askToDelete();
      }
      return;
    case host::DownloadSlotState::Downloadable:
      // Tested before the stored choice, so a player who turned the question off still gets the
      // offline note and nothing is queued.
      if (networkDown()) {
        offline_.show();
      } else if (main_.fields().level_download_conform) {
        queue_.level_download_check(level);
      } else {
        askToDownload();
      }
      return;
    case host::DownloadSlotState::Queued:
    case host::DownloadSlotState::BuiltIn:
      return;
  }
}

void DownloadSlotFlow::askToDownload() {
  ConfirmPanel::Actions actions;
  actions.yes = [this] { queue_.level_download_check(d_level_num); };
  // The choice is kept at once, whatever the player answers after.
  actions.box = [this](bool ticked) {
    // The next tap tests this field. Ticking the box and then answering no still makes that tap
    // queue its level without a question.
    main_.fields().level_download_conform = ticked;
    main_.put("level_download_conform", storage::Value::boolean(ticked));
    main_.save();
  };
  download_.open(main_.fields().level_download_conform, false, std::move(actions));
}

void DownloadSlotFlow::askToDelete() {
  ConfirmPanel::Actions actions;
  actions.yes = [this] { queue_.Deletelevel(d_level_num); };
  actions.box = [this](bool ticked) {
    main_.fields().level_delete_conform = ticked;
    main_.put("level_delete_conform", storage::Value::boolean(ticked));
    main_.save();
  };
  delete_.open(main_.fields().level_delete_conform, false, std::move(actions));
}

void DownloadSlotFlow::nointernet_popup_show() {
  if (networkDown()) {
    offline_.show();
  } else {
    offline_.hide();
  }
}

void DownloadSlotFlow::enter() {
  download_.hide();
  offline_.hide();
}

void DownloadSlotFlow::leave() {
  enter();
  delete_.hide();
}

}  // namespace pelverine::shell
