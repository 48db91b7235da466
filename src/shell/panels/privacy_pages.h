#pragma once
// The privacy pages `privacy`: what the game keeps and sends, on two pages of
// a strip that slides sideways behind a window, with a link on the second
// page that opens the support mail.

#include "platform/display/text_field.h"
#include "platform/display/tweener.h"
#include "shell/kit/studio_links.h"
#include "shell/panels/overlay.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

inline constexpr const char* kPrivacySymbol = "shell_privacy";

class PrivacyPages {
 public:
  // The strip's place on the first page, a page's width and a turn's time.
  static constexpr double kFirstPageX = 112;
  static constexpr double kPageWidth = 600;
  static constexpr std::int64_t kTurnMs = 500;

  // `rebuildMail` makes the mail's texts in the current language before the
  // link opens it.
  PrivacyPages(PanelParts parts, display::Tweener& tweener, const StudioLinks& studio,
               std::function<void()> rebuildMail);

  // The settings panel's privacy button: the pages open on the first, then the click.
  void privacyfun();
  void hide() { overlay_.hide(); }
  bool shown() const { return overlay_.shown(); }
  // Where the strip stands, for the page shown.
  double stripX() const { return mc_->x(); }

  void NextPage();
  void PrevPage();
  void ClsPopup();
  void PrivacyCtFun();

 private:
  void ShowPrivacyPop();
  void AddPrivacyPopListeners();
  void slide(double by, display::Node* then);

  PanelParts parts_;
  display::Tweener& tweener_;
  const StudioLinks& studio_;
  std::function<void()> rebuildMail_;
  Overlay overlay_;
  display::Node* mc_ = nullptr;  // the strip
  display::TextField* ct_ = nullptr;
  display::TweenHandle turn_;
  PanelTexts texts_;
};

}  // namespace pelverine::shell
