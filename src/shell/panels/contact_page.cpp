/*
 * Connects the art's contact buttons to the studio's links and gives each tap its click sound. A
 * page does not own its art: it works on a node passed in, and its owner supplies what closing
 * means. The popup is one such owner, pairing a page with an overlay of its own. An owner calls
 * wire() at each showing, which also refreshes the words.
 */
#include "shell/panels/contact_page.h"

namespace pelverine::shell {
namespace {

using display::EventType;

// The page's text over the letter, in scene pixels.
constexpr TextBox kTextBox{600, 250, 720, 150};
constexpr double kTextSize = 34;

}  // namespace

ContactPage::ContactPage(PanelParts parts, const StudioLinks& studio, display::Node& art,
                         std::function<void()> close)
    : parts_(std::move(parts)), studio_(studio), art_(art), close_(std::move(close)) {
  texts_.add(parts_.screen.texts, art_, "contact.text", "Write to us, or find the studio here",
             kTextBox, Ink::Dark, kTextSize);
}

void ContactPage::wire() {
  texts_.relabel(parts_.screen.texts);
  wireControl(art_.child("mailBrumwell"), EventType::Click, [this] { EmailBrumwell(); });
  wireControl(art_.child("fbBrumwell"), EventType::Click, [this] { FbBrumwell(); });
  wireControl(art_.child("tweetBrumwell"), EventType::Click, [this] { TweetBrumwell(); });
  wireControl(art_.child("instaBrumwell"), EventType::Click, [this] { InstaBrumwell(); });
  wireControl(art_.child("WappBrumwell"), EventType::Click, [this] { WappFBrumwell(); });
  wireControl(art_.child("btnClose"), EventType::Click, [this] { closeFun(); });
}

void ContactPage::EmailBrumwell() {
  studio_.openMail();
  parts_.click();
}

void ContactPage::FbBrumwell() {
  studio_.openSocialPage();
  parts_.click();
}

void ContactPage::TweetBrumwell() {
  studio_.openMicroblogPage();
  parts_.click();
}

void ContactPage::InstaBrumwell() {
  studio_.openPhotoPage();
  parts_.click();
}

void ContactPage::WappFBrumwell() {
  studio_.openSupportChat();
  parts_.click();
}

void ContactPage::closeFun() {
  parts_.click();
  // An empty callback is allowed; the close button then just clicks.
  if (close_) close_();
}

// overlay_ has to be declared before page_ in the class: members are built in declaration order,
// and the page takes a reference to the overlay's art.
ContactPopup::ContactPopup(PanelParts parts, const StudioLinks& studio)
    : parts_(parts),
      overlay_(parts.screen.library, parts.layer, kContactSymbol, "mailpop"),
      page_(parts, studio, overlay_.art(), [this] { overlay_.hide(); }) {}

void ContactPopup::contactfn() {
  parts_.click();
  overlay_.show();
  page_.wire();
}

}  // namespace pelverine::shell
