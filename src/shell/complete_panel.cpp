#include "shell/complete_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/display/clip.h"
#include "platform/display/text_field.h"

namespace pelverine::shell {
namespace {

using display::EventType;

constexpr const char* kPictureState = "pic";
// Where the panel's words go, in the panel's scene pixels.
constexpr TextBox kScoreBox{790, 562, 340, 52};
constexpr TextBox kMoreGamesBox{170, 462, 260, 84};
constexpr double kScoreSize = 30;
constexpr double kMoreGamesSize = 28;
constexpr const char* kScoreName = "score1";
constexpr const char* kMoreGamesLabel = "p1";

void showPicture(display::Node* node, int picture) {
  if (auto* clip = dynamic_cast<display::Clip*>(node)) {
    clip->gotoAndStop(kPictureState + std::to_string(picture));
  }
}

// A label the shell writes on the panel; a second wiring rewrites it.
display::TextField& labelOn(display::Node& art, const char* name, const TextBox& box, Ink ink,
                            double size, const std::string& language) {
  if (auto* field = dynamic_cast<display::TextField*>(art.child(name))) return *field;
  display::TextField& field = addText(art, "", box, ink, size, language);
  // A picture of the art stands where it was drawn; the word is moved back by as much.
  field.setPosition(field.x() - art.x(), field.y() - art.y());
  field.setName(name);
  return field;
}

}  // namespace

CompletePanel::CompletePanel(const PanelParts& parts, Services services, OutboundLinks& outbound,
                             Actions actions)
    : parts_(parts),
      services_(std::move(services)),
      outbound_(outbound),
      actions_(std::move(actions)),
      ratemepanel(parts, {[this] { yesfunn(); }, [this] { nofunn(); }}) {}

void CompletePanel::More_object(display::Node* art, int ssst) {
  if (actions_.outerfalse) actions_.outerfalse();
  if (actions_.hideShellCoins) actions_.hideShellCoins();
  if (art != nullptr && ssst <= kWiredLevelsMost) wire(*art, ssst);
  if (!services_.main.fields().ratemeshowyes) ratemepopfun();
}

void CompletePanel::wire(display::Node& art, int ssst) {
  if (auto* clip = dynamic_cast<display::Clip*>(&art)) clip->gotoAndStop(1);
  moregamesN = moregamesN % kSlotPictures + 1;
  showPicture(art.child("m1"), moregamesN);
  wireControl(art.child("m1"), EventType::Click, [this] { Cmorefun(); });
  wireControl(art.child("moreg1"), EventType::Press, [this] { outbound_.moregamelisten1(); });
  wireControl(art.child("moreg"), EventType::Press, [this] { outbound_.moregamelisten1(); });
  const ShellTexts& texts = parts_.screen.texts;
  if (display::Node* moreg = art.child("moreg")) {
    labelOn(*moreg, kMoreGamesLabel, kMoreGamesBox, Ink::Pale, kMoreGamesSize, texts.language())
        .setText(texts.text("complete.moregames", "More games"));
  }
  // Home, next and play again are the level's own (they leave through the
  // shell); the shell adds their click, after the leaving has stopped every
  // other sound.
  wireControl(art.child("CongHome"), EventType::Press, [this] {
    if (actions_.outerfalse) actions_.outerfalse();
    parts_.click();
  });
  wireControl(art.child("mcNext1"), EventType::Press, [this] { parts_.click(); });
  wireControl(art.child("CongRate"), EventType::Press, [this] { rFun1(); });
  wireControl(art.child("sharebtn"), EventType::Press, [this] { shareGameFun(); });
  wireControl(art.child("support"), EventType::Press, [this] {
    if (actions_.support) actions_.support();
  });
  if (actions_.showCoins) actions_.showCoins();
  // A whole divisor from 140 to 150, each as likely; the chance stays
  // below 1, and the clamp holds should it not.
  const int span = kScoreDivisorMost - kScoreDivisorLeast + 1;
  const int draw = static_cast<int>(std::floor(services_.chance() * span));
  const int divisor = kScoreDivisorLeast + std::clamp(draw, 0, span - 1);
  score_ = static_cast<int>(std::lround(kScoreDividend / divisor));
  labelOn(art, kScoreName, kScoreBox, Ink::Dark, kScoreSize, texts.language())
      .setText(std::to_string(score_));
  // The picture link shows the stored picture, and the next completion the
  // one after; a stored number out of range starts again at the first.
  host::MainFields& fields = services_.main.fields();
  if (fields.fpromo1 < 1 || fields.fpromo1 > kLinkPictures) fields.fpromo1 = 1;
  shownPicture_ = fields.fpromo1;
  showPicture(art.child("promo1"), shownPicture_);
  fields.fpromo1 = shownPicture_ % kLinkPictures + 1;
  services_.main.put("fpromo1", storage::Value::integer(fields.fpromo1));
  wireControl(art.child("promo1"), EventType::Press, [this] { newpromocongfun(); });
  if (display::Node* next = art.child("mcNext1")) next->setVisible(ssst != kLastCatalogueLevel);
  if (display::Node* moreg = art.child("moreg")) moreg->setVisible(true);
}

std::string CompletePanel::slotLink(int picture) const {
  const auto& links = services_.settings.links.moreGamesSlot;
  const auto index = static_cast<std::size_t>(picture - 1);
  return picture >= 1 && index < links.size() ? links[index] : std::string();
}

void CompletePanel::Cmorefun() {
  parts_.click();
  outbound_.promoyesfun(OutboundLinkCode::MoreGamesSlot, slotLink(moregamesN));
}

void CompletePanel::openStorePage() const {
  const auto& page = services_.settings.links.storePage;
  if (page && services_.links != nullptr) services_.links->open(*page);
}

void CompletePanel::rFun1() {
  parts_.click();
  openStorePage();
}

void CompletePanel::rFun() {
  services_.analytics.logRatingEvent(services::RateButton::LevelSetting);
  openStorePage();
}

void CompletePanel::newpromocongfun() {
  // Straight to the picture's page: no question, no sound, no event.
  const auto& links = services_.settings.links.pictureLinks;
  const auto index = static_cast<std::size_t>(shownPicture_ - 1);
  if (shownPicture_ < 1 || index >= links.size() || links[index].empty()) return;
  if (services_.links != nullptr) services_.links->open(links[index]);
}

void CompletePanel::shareGameFun() {
  if (services_.share == nullptr || !services_.share->available()) return;
  // Nothing waits for the answer, and a plain share logs nothing; where the
  // stand-in copied the words, its note shows them.
  const std::string link = services_.settings.links.storePage.value_or("");
  services_.share->share(kShareText, link,
                         [alive = std::weak_ptr<int>(alive_), this, link](bool shared) {
                           if (shared && alive.lock() && actions_.showShared) {
                             actions_.showShared(kShareText, link);
                           }
                         });
}

void CompletePanel::ratemepopfun() { ratemepanel.show(); }

void CompletePanel::yesfunn() {
  services_.analytics.logRatingEvent(services::RateButton::RateUsYes);
  if (services_.review == nullptr || !services_.review->offered()) return;
  // The file gets the answer at the record's next write.
  services_.main.fields().ratemeshowyes = true;
  services_.main.put("ratemeshowyes", storage::Value::boolean(true));
  services_.review->requestReview();
}

void CompletePanel::nofunn() { services_.analytics.logRatingEvent(services::RateButton::RateUsNo); }

void CompletePanel::Application_Rater_init() {
  if (services_.review == nullptr) return;
  services_.review->init(kStoreId);
}

}  // namespace pelverine::shell
