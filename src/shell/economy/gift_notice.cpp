/*
 * Builds the notice once, in the constructor, and afterwards only shows or hides it: show() lifts
 * it to the top, while hide() or a press on `btnClose` takes it away.
 */
#include "shell/economy/gift_notice.h"

#include <utility>

#include "shell/panels/panel_layer.h"

namespace pelverine::shell {
namespace {

constexpr TextBox kMessageBox{720, 330, 480, 200};
constexpr double kMessageSize = 30;

}  // namespace

GiftNotice::GiftNotice(PanelParts parts) : parts_(std::move(parts)) {
  root_ = &addPanel(parts_.layer, parts_.screen.library, kGiftNoticeName, kGiftNoticeSymbol);
  // The handler holds `this`, so the notice must outlive its use; it reads parts_, since the
  // parameter has been moved from.
  wireControl(root_->childAt(1)->child("btnClose"), display::EventType::Press, [this] {
    if (parts_.click) parts_.click();
    hide();
  });
  auto& words = root_->addChild(std::make_unique<display::Node>("words"));
  addLabel(words, parts_.screen.texts, "store.nogift", "No gift is waiting for you yet.",
           kMessageBox, Ink::Dark, kMessageSize)
      .setName("txt");
}

void GiftNotice::show() { showOnTop(*root_); }

void GiftNotice::hide() { root_->setVisible(false); }

bool GiftNotice::shown() const { return root_->visible(); }

}  // namespace pelverine::shell
