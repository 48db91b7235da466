/*
 * Holds one outbound link at a time behind a yes-or-no question. The button handlers pass a code
 * to promoyesfun, which stores it in promoval and raises the overlay; yesfun2 turns that code into
 * an address through target and hands it to the opener, while nofun2 drops it. The address is
 * looked up at the yes, not when the question opens, so links_ must outlive this object.
 */
#include "shell/panels/outbound_links.h"

#include <utility>

namespace pelverine::shell {
namespace {

using display::EventType;

// Places on the sheet, in scene pixels.
constexpr TextBox kQuestionBox{560, 330, 700, 260};
constexpr TextBox kYesBox{620, 690, 300, 92};
constexpr TextBox kNoBox{1000, 690, 300, 92};
constexpr double kQuestionSize = 34;
constexpr double kButtonSize = 32;

// The three link buttons' pages, in the settings' order.
constexpr std::size_t kProductFirst = 0;
constexpr std::size_t kProductSecond = 1;
constexpr std::size_t kProductThird = 2;

std::string entry(const std::vector<std::string>& list, std::size_t index) {
  // With two pages listed, index 2 gives an empty string instead of reading past the end, and yes
  // then opens nothing.
  return index < list.size() ? list[index] : std::string();
}

}  // namespace

OutboundLinks::OutboundLinks(PanelParts parts, const settings::Links& links,
                             links::LinkOpener* opener, services::Analytics& analytics)
    : parts_(parts),
      links_(links),
      opener_(opener),
      analytics_(analytics),
      overlay_(parts.screen.library, parts.layer, kLinkConfirmSymbol, "promoyes") {
  display::Node& art = overlay_.art();
  const ShellTexts& texts = parts_.screen.texts;
  texts_.add(texts, art, "links.ask.body", "This opens a page outside the game. Go there now?",
             kQuestionBox, Ink::Dark, kQuestionSize);
  texts_.add(texts, art, "links.ask.yes", "Yes", kYesBox, Ink::Pale, kButtonSize);
  texts_.add(texts, art, "links.ask.no", "No", kNoBox, Ink::Pale, kButtonSize);
  wireControl(art.child("yes"), EventType::Click, [this] { yesfun2(); });
  wireControl(art.child("no"), EventType::Click, [this] { nofun2(); });
  // The shade swallows taps that miss the sheet: yes and no are the only ways out.
  wireControl(art.child("shade"), EventType::Click, [] {});
}

void OutboundLinks::promoyesfun(OutboundLinkCode code, std::string slotLink) {
  promoval = code;
  // Only the slot's code replaces the stored link; for other codes slotLink is ignored and the
  // earlier link stays.
  if (code == OutboundLinkCode::MoreGamesSlot) _morestr1 = std::move(slotLink);
  texts_.relabel(parts_.screen.texts);
  overlay_.show();
}

std::string OutboundLinks::target(OutboundLinkCode code) const {
  switch (code) {
    case OutboundLinkCode::ProductFirst:
      return entry(links_.productPages, kProductFirst);
    case OutboundLinkCode::ProductSecond:
      return entry(links_.productPages, kProductSecond);
    case OutboundLinkCode::ProductThird:
      return entry(links_.productPages, kProductThird);
    case OutboundLinkCode::MoreGamesSlot:
      return _morestr1;
    case OutboundLinkCode::NewRelease:
      return links_.newReleasePage.value_or("");
    case OutboundLinkCode::CompleteMoreGames:
    case OutboundLinkCode::ScreenMoreGames:
      return links_.moreGamesPage.value_or("");
    case OutboundLinkCode::None:
      break;
  }
  return {};
}

void OutboundLinks::yesfun2() {
  parts_.click();
  // The question is gone before the page opens, so a slow opener leaves
  // nothing standing over the game.
  overlay_.hide();
  // The exchange hands target the waiting code and clears it in one step: with NewRelease waiting,
  // target gets NewRelease and promoval is already None when the opener runs.
  const std::string link = target(std::exchange(promoval, OutboundLinkCode::None));
  // An empty link, from a page the settings lack or from None, ends here with the question simply
  // closed.
  if (!link.empty() && opener_ != nullptr) opener_->open(link);
}

void OutboundLinks::nofun2() {
  parts_.click();
  promoval = OutboundLinkCode::None;
  overlay_.hide();
}

void OutboundLinks::moregamelisten1() {
  promoyesfun(OutboundLinkCode::CompleteMoreGames);
  parts_.click();
  // The event counts the press that raised the question, whatever the player then answers.
  analytics_.logMoreGamesEvent(services::MoreGamesButton::LevelComplete);
}

void OutboundLinks::moreFun() {
  parts_.click();
  promoyesfun(OutboundLinkCode::ScreenMoreGames);
  analytics_.logMoreGamesEvent(services::MoreGamesButton::TitlePage);
}

void OutboundLinks::ReleasedGame(bool eventsOn) {
  parts_.click();
  const std::string name = links_.newReleaseName.value_or("");
  promoyesfun(OutboundLinkCode::NewRelease);
  // eventsOn holds back only the event; the question opens either way. A missing name is logged as
  // an empty string.
  if (eventsOn) analytics_.logNewReleaseEvent(name);
}

void OutboundLinks::linkButton(OutboundLinkCode code) {
  // Just the third button's click is made here; for the other codes this handler only raises the
  // question.
  if (code == OutboundLinkCode::ProductThird) parts_.click();
  promoyesfun(code);
}

}  // namespace pelverine::shell
