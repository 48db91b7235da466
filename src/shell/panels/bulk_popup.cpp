/*
 * Shows the state of the bulk downloads and passes the player's requests on to them; it keeps no
 * download state of its own. The constructor builds the rows, keeps pointers to the parts that
 * change and wires the buttons. Downloadpop_visible() then redraws the rows from the downloads
 * object, both on opening and whenever that object reports a change while the popup is shown.
 * Deleting a group goes through a confirm panel unless the record says to skip the question.
 */
#include "shell/panels/bulk_popup.h"

#include <string>

namespace pelverine::shell {
namespace {

constexpr const char* kClose = "closeBtn";
constexpr const char* kBox = "chk_box";
constexpr const char* kShade = "shade";
// The rows, in scene pixels: the first row's top, and the step to the next.
constexpr double kFirstRowPx = 262;
constexpr double kRowStepPx = 118;
constexpr double kLabelLeftPx = 420;
constexpr double kLabelWidthPx = 200;
constexpr double kCountLeftPx = 1086;
constexpr double kCountWidthPx = 64;
constexpr double kStatusLeftPx = 640;
constexpr double kStatusWidthPx = 440;
constexpr double kRowTextTopPx = 4;
constexpr double kRowTextHeightPx = 64;
constexpr double kStatusTopPx = 60;
constexpr double kStatusHeightPx = 40;
constexpr TextBox kHeadingBox{560, 126, 800, 92};
constexpr TextBox kOptionBox{520, 848, 560, 130};
constexpr TextBox kOfflineBox{1100, 862, 400, 90};
constexpr double kHeadingSize = 40;
constexpr double kRowSize = 32;
constexpr double kStatusSize = 20;
constexpr double kOptionSize = 24;

// Both arrays and Row::status share one order: index 0 is the state that rowState() numbers 1, and
// so on. Reordering one of them alone would show the wrong words.
constexpr std::array kStatusKeys = {"bulk.idle", "bulk.done", "bulk.running"};
constexpr std::array kStatusEnglish = {"Not downloaded", "Downloaded", "Downloading…"};

// Groups count from 1, so group 1 sits on the first row's top. The status line of group 3 starts
// at 262 + 2 * 118 + 60 = 558.
TextBox rowBox(int group, double left, double top, double width, double height) {
  return TextBox{left, kFirstRowPx + (group - 1) * kRowStepPx + top, width, height};
}

}  // namespace

BulkPopup::BulkPopup(ScreenParts parts, display::Node& parent, host::MainStorage& main,
                     host::downloads::BulkDownloads& bulk, std::function<void()> closed)
    : parts_(parts), main_(main), bulk_(bulk), closed_(std::move(closed)) {
  // The tree is filled and searched while `scene` owns it. Adding it to the parent later hands
  // over ownership without moving the nodes, so the pointers kept in the rows stay valid.
  auto scene = sceneOrEmpty(parts_.library, kBulkSymbol);
  scene->setName("download_popup");
  const ShellTexts& texts = parts_.texts;
  const std::string& language = texts.language();
  addLabel(*scene, texts, "bulk.title", "Download levels", kHeadingBox, Ink::Dark, kHeadingSize);
  addLabel(*scene, texts, "bulk.option.body",
           "Delete a finished level's download once you finish another", kOptionBox, Ink::Dark,
           kOptionSize);
  offline_ = &addLabel(*scene, texts, "bulk.offline", "No connection", kOfflineBox, Ink::Dark,
                       kOptionSize);
  for (int group = 1; group <= host::downloads::kBulkGroupCount; ++group) {
    Row& row = rows_.at(static_cast<std::size_t>(group - 1));
    const host::downloads::BulkGroup& range =
        host::downloads::kBulkGroups.at(static_cast<std::size_t>(group - 1));
    addText(*scene, std::to_string(range.first) + "–" + std::to_string(range.last),
            rowBox(group, kLabelLeftPx, kRowTextTopPx, kLabelWidthPx, kRowTextHeightPx), Ink::Dark,
            kRowSize, language);
    row.count = &addText(
        *scene, "0", rowBox(group, kCountLeftPx, kRowTextTopPx, kCountWidthPx, kRowTextHeightPx),
        Ink::Dark, kRowSize, language);
    // The three status texts lie on the same spot; Downloadpop_visible() shows the one that
    // applies and hides the others.
    for (std::size_t state = 0; state < row.status.size(); ++state) {
      row.status.at(state) =
          &addText(*scene, texts.text(kStatusKeys.at(state), kStatusEnglish.at(state)),
                   rowBox(group, kStatusLeftPx, kStatusTopPx, kStatusWidthPx, kStatusHeightPx),
                   Ink::Dark, kStatusSize, language);
    }
    const std::string suffix = std::to_string(group);
    // The art numbers its parts by group: group 2 looks for loader2_fill, down_btn2 and
    // delete_btn2. A part the art lacks stays null and is tested before it is used directly here.
    row.fill = scene->child("loader" + suffix + "_fill");
    row.download = scene->child("down_btn" + suffix);
    row.remove = scene->child("delete_btn" + suffix);
  }
  box_ = dynamic_cast<display::Clip*>(scene->child(kBox));
  confirmDelete_ =
      std::make_unique<ConfirmPanel>(parts_, *scene, "level_delete_popup",
                                     ConfirmPanel::Keys{"dl.delete.body", "dl.delete.group.body",
                                                        "dl.delete.yes", "dl.delete.no"});
  root_ = &parent.addChild(std::move(scene));
  root_->setVisible(false);

  for (int group = 1; group <= host::downloads::kBulkGroupCount; ++group) {
    const Row& row = rows_.at(static_cast<std::size_t>(group - 1));
    wireButton(row.download, display::EventType::Click, parts_.audio,
               [this, group] { bulk_.Bulk_Downloadinit(group); });
    // The delete asks first (unless the player said not to); it makes no click itself.
    if (row.remove != nullptr) {
      row.remove->setHandCursor(true);
      row.remove->on(display::EventType::Click, "shell",
                     [this, group](display::Event&) { deleteGroup(group); });
    }
  }
  wireButton(root_->child(kClose), display::EventType::Click, parts_.audio,
             [this] { Downloadlevelpopup_close(); });
  wireButton(root_->child(kBox), display::EventType::Click, parts_.audio, [this] {
    host::MainFields& fields = main_.fields();
    fields.completed_levels_delete = !fields.completed_levels_delete;
    // Puts the new value but does not save; Downloadlevelpopup_close() calls save() when the popup
    // closes.
    main_.put("completed_levels_delete", storage::Value::boolean(fields.completed_levels_delete));
    if (box_ != nullptr) box_->gotoAndStop(fields.completed_levels_delete ? "on" : "off");
  });
  if (display::Node* shade = root_->child(kShade)) {
    shade->on(display::EventType::Click, "shell", [](display::Event&) {});
  }
  // Downloads go on while the popup is closed. Changes are ignored then, and nothing is lost,
  // because opening redraws the rows in full.
  bulk_.setChanged([this] {
    if (shown()) Downloadpop_visible();
  });
}

void BulkPopup::Downloadlevelpopup() {
  confirmDelete_->hide();
  root_->setVisible(true);
  // The box's picture is set from the record on each opening, so it matches the option even if the
  // option changed elsewhere.
  if (box_ != nullptr) box_->gotoAndStop(main_.fields().completed_levels_delete ? "on" : "off");
  Downloadpop_visible();
}

void BulkPopup::showNetworkNote() { offline_->setVisible(!bulk_.networkUp()); }

void BulkPopup::Downloadpop_visible() {
  showNetworkNote();
  bulk_.countAll();
  for (int group = 1; group <= host::downloads::kBulkGroupCount; ++group) {
    Row& row = rows_.at(static_cast<std::size_t>(group - 1));
    const host::downloads::BulkGroup& range =
        host::downloads::kBulkGroups.at(static_cast<std::size_t>(group - 1));
    const int count = bulk_.storedCount(group);
    // States count from 1 and the fields from 0: state 3 gives index 2, "Downloading…".
    const auto state = static_cast<std::size_t>(bulk_.rowState(group)) - 1;
    for (std::size_t index = 0; index < row.status.size(); ++index) {
      row.status.at(index)->setVisible(index == state);
    }
    if (row.fill != nullptr) {
      row.fill->setVisible(count > 0);
      // The cast keeps the division from truncating: 3 levels stored out of 5 scale the fill to
      // 0.6, where whole numbers would give 0 until the group is complete.
      row.fill->setScaleX(static_cast<double>(count) / range.size());
    }
    row.count->setText(std::to_string(count));
    // Delete is offered just for a complete group: with 4 of 5 levels stored the button stays
    // hidden.
    if (row.remove != nullptr) row.remove->setVisible(count == range.size());
  }
}

void BulkPopup::deleteGroup(int group) {
  // True means the player ticked "don't ask again", so the delete starts without the question.
  if (main_.fields().level_delete_conform) {
    bulk_.Bulk_deleteinit(group);
    return;
  }
  ConfirmPanel::Actions actions;
  // `group` is captured by value because the answer comes after this method has returned.
  actions.yes = [this, group] { bulk_.Bulk_deleteinit(group); };
  actions.box = [this](bool ticked) {
    main_.fields().level_delete_conform = ticked;
    main_.put("level_delete_conform", storage::Value::boolean(ticked));
    // Saved as soon as the box is flipped, so the choice holds whether the player then answers yes
    // or no.
    main_.save();
  };
  // The early return above means the box opens unticked here; the `true` picks the wording for a
  // group.
  confirmDelete_->open(main_.fields().level_delete_conform, true, std::move(actions));
}

void BulkPopup::Downloadlevelpopup_close() {
  // The callback runs last, when the popup is already hidden and the record saved.
  hide();
  main_.save();
  if (closed_) closed_();
}

// Closes without saving and without calling closed_, unlike the close button. The confirm panel is
// hidden too, so that an open question does not reappear with the popup.
void BulkPopup::hide() {
  confirmDelete_->hide();
  root_->setVisible(false);
}

}  // namespace pelverine::shell
