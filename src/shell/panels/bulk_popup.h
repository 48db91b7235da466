#pragma once
// The bulk download popup: one row per group of levels, with its stored
// count, its status, and its download and delete buttons, the option to
// delete a finished level's download once the next one is finished, and
// the offline note. The groups download in the background whether the
// popup is open or not; the popup only shows and asks.

#include <array>
#include <functional>

#include "host/downloads/bulk_downloads.h"
#include "host/record/main_storage.h"
#include "platform/display/clip.h"
#include "platform/display/node.h"
#include "platform/display/text_field.h"
#include "shell/kit/screen_kit.h"
#include "shell/panels/confirm_panel.h"

namespace pelverine::shell {

inline constexpr const char* kBulkSymbol = "shell_bulk";

class BulkPopup {
 public:
  // `closed` runs after the popup was closed by its close ring.
  BulkPopup(ScreenParts parts, display::Node& parent, host::MainStorage& main,
            host::downloads::BulkDownloads& bulk, std::function<void()> closed);

  void Downloadlevelpopup();
  // The offline note `txtInfo1` shows while the network is down.
  void showNetworkNote();
  void hide();
  bool shown() const { return root_->visible(); }

 private:
  struct Row {
    display::Node* fill = nullptr;  // the tube's brew, scaled to the stored share
    display::TextField* count = nullptr;
    std::array<display::TextField*, 3> status{};  // idle, downloaded, downloading
    display::Node* download = nullptr;
    display::Node* remove = nullptr;
  };

  void Downloadpop_visible();
  void Downloadlevelpopup_close();
  void deleteGroup(int group);

  ScreenParts parts_;
  host::MainStorage& main_;
  host::downloads::BulkDownloads& bulk_;
  std::function<void()> closed_;
  display::Node* root_ = nullptr;
  display::Clip* box_ = nullptr;
  display::TextField* offline_ = nullptr;
  std::array<Row, host::downloads::kBulkGroupCount> rows_{};
  std::unique_ptr<ConfirmPanel> confirmDelete_;
};

}  // namespace pelverine::shell
