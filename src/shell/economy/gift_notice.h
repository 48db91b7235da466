#pragma once
// The gift notice `mcGiftNotFound`: a parchment tag tied to an empty gift
// box, saying that no gift waits; its close ring `btnClose` takes it away.

#include "platform/display/node.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

inline constexpr const char* kGiftNoticeSymbol = "shell_giftnotice";
inline constexpr const char* kGiftNoticeName = "mcGiftNotFound";

class GiftNotice {
 public:
  explicit GiftNotice(PanelParts parts);
  GiftNotice(const GiftNotice&) = delete;
  GiftNotice& operator=(const GiftNotice&) = delete;

  // Shows it on top, its words in the current language.
  void show();
  void hide();
  bool shown() const;

 private:
  PanelParts parts_;
  display::Node* root_ = nullptr;
};

}  // namespace pelverine::shell
