#pragma once
// A contact page: the mail button that opens the support mail, four buttons
// to the studio's pages (a social network, a microblog service, a photo
// network, a chat on a messaging service) and its close. The settings panel
// shows one as its second step, and the contact popup is another.

#include <functional>

#include "platform/display/node.h"
#include "shell/kit/studio_links.h"
#include "shell/panels/overlay.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

inline constexpr const char* kContactSymbol = "shell_contact";

class ContactPage {
 public:
  // Places the page's words on `art`; `close` runs after the close's click.
  ContactPage(PanelParts parts, const StudioLinks& studio, display::Node& art,
              std::function<void()> close);

  // Wires the controls, as each showing of the page does, and sets the text
  // `txt` in the current language.
  void wire();

  // The buttons' actions: each opens its link, then clicks.
  void EmailBrumwell();
  void FbBrumwell();
  void TweetBrumwell();
  void InstaBrumwell();
  void WappFBrumwell();
  void closeFun();

 private:
  PanelParts parts_;
  const StudioLinks& studio_;
  display::Node& art_;
  std::function<void()> close_;
  PanelTexts texts_;
};

// The contact popup `mailpop`: a contact page of its own over the screen,
// opened by the support buttons.
class ContactPopup {
 public:
  ContactPopup(PanelParts parts, const StudioLinks& studio);

  // Clicks, then shows the popup with its text in the current language.
  void contactfn();
  void hide() { overlay_.hide(); }
  bool shown() const { return overlay_.shown(); }

 private:
  PanelParts parts_;
  Overlay overlay_;
  ContactPage page_;
};

}  // namespace pelverine::shell
