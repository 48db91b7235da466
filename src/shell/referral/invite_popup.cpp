/*
 * Builds the invite popup once and refreshes it at each showing. The constructor lays out the
 * texts and wires the plaque and the ring; invitepopuptrue() sets the bonus, renews the language
 * and hides the note. The plaque hands the sharing to the owner's callback, and the popup learns
 * of its success when the owner calls shared().
 */
#include "shell/referral/invite_popup.h"

#include <string>

namespace pelverine::shell {
namespace {

using display::EventType;

constexpr TextBox kHeadingBox{600, 214, 720, 84};
// The inviter's note under the heading, so that the sentence ending in a
// colon stands right over the bonus it announces.
constexpr TextBox kInviterBox{600, 300, 720, 64};
// Starts just below the inviter's note, which ends at 300 + 64 = 364, so the two texts do not
// overlap.
constexpr TextBox kEarnBox{600, 368, 720, 150};
constexpr TextBox kBonusBox{942, 592, 200, 88};
constexpr TextBox kNoteBox{540, 700, 840, 60};
constexpr TextBox kInviteBox{780, 790, 360, 80};
constexpr double kHeadingSize = 44;
constexpr double kEarnSize = 28;
constexpr double kInviterSize = 24;
constexpr double kBonusSize = 54;
constexpr double kNoteSize = 24;
constexpr double kInviteSize = 36;
// The bonus is written in Western digits in every language.
constexpr const char* kNumberLanguage = "english";

}  // namespace

InvitePopup::InvitePopup(PanelParts parts, std::function<void()> invite)
    : parts_(parts),
      invite_(std::move(invite)),
      overlay_(parts.screen.library, parts.layer, kInviteSymbol, kInviteName) {
  display::Node& art = overlay_.art();
  const ShellTexts& texts = parts_.screen.texts;
  texts_
      .add(texts, art, "invite.heading", "Invite your friends", kHeadingBox, Ink::Dark,
           kHeadingSize)
      .setName("Txt1");
  texts_
      .add(texts, art, "invite.earn", "Each friend who installs the game earns you:", kEarnBox,
           Ink::Dark, kEarnSize)
      .setName("Txt2");
  texts_
      .add(texts, art, "invite.inviter", "Only the one who invites is rewarded.", kInviterBox,
           Ink::Dark, kInviterSize)
      .setName("Txt3");
  texts_.add(texts, art, "invite.button", "Invite", kInviteBox, Ink::Pale, kInviteSize)
      .setName("Txt4");
  // Kept out of `texts_`, since it holds a number set at each showing and not a wording to
  // relabel.
  coinbox = &addText(art, "", kBonusBox, Ink::Pale, kBonusSize, kNumberLanguage);
  coinbox->setName("coinbox");
  // The note's node carries its text, so one visibility flag hides both, while the text is still
  // relabelled with the rest.
  auto& note = art.addChild(std::make_unique<display::Node>("shared_note"));
  texts_.add(texts, note, "invite.copied",
             "Copied: paste the invitation into a message to a friend.", kNoteBox, Ink::Pale,
             kNoteSize);
  note_ = &note;
  note_->setVisible(false);
  // The plaque's click comes before the share, the ring's before it closes.
  wireControl(art.child("invitebtn"), EventType::Click, [this] {
    if (parts_.click) parts_.click();
    if (invite_) invite_();
  });
  wireControl(art.child("closebtn"), EventType::Click, [this] { invitepopupfalse(); });
}

void InvitePopup::invitepopuptrue(std::int32_t bonus) {
  coinbox->setText(std::to_string(bonus));
  texts_.relabel(parts_.screen.texts);
  // A note left from an earlier share would say that an invitation had gone out before this
  // showing's plaque was tapped.
  note_->setVisible(false);
  if (parts_.click) parts_.click();
  overlay_.show();
}

void InvitePopup::invitepopupfalse() {
  if (parts_.click) parts_.click();
  overlay_.hide();
}

// May come after the popup was closed: the note is then marked visible unseen, and the next
// invitepopuptrue() hides it.
void InvitePopup::shared() { note_->setVisible(true); }

// Closing leaves the note's own flag as it was, so the overlay is asked as well; otherwise a
// closed popup could still report its note.
bool InvitePopup::noteShown() const { return overlay_.shown() && note_->visible(); }

}  // namespace pelverine::shell
