/*
 * Lays out the credits scroll and three product links, and passes a tapped link's code to a
 * callback instead of opening anything itself. The constructor places the words and the product
 * names once. showcredit() then refreshes the language, shows the overlay and wires the buttons.
 * The catalogue lines and the product names are refreshed separately, since the names do not come
 * from the catalogue.
 */
#include "shell/panels/credits_popup.h"

#include <iterator>

namespace pelverine::shell {
namespace {

// The scroll's lines, in scene pixels.
constexpr TextBox kTitleBox{660, 162, 600, 80};
constexpr TextBox kMadeBox{560, 250, 800, 110};
constexpr TextBox kFontsBox{560, 368, 800, 84};
constexpr TextBox kBuiltBox{560, 458, 800, 56};
constexpr TextBox kLibrariesBox{540, 516, 840, 180};
constexpr TextBox kMoreBox{800, 710, 320, 50};
constexpr double kTitleSize = 46;
constexpr double kLineSize = 30;
constexpr double kLibrariesSize = 24;
constexpr double kLinkSize = 26;

// The three link buttons: instance, code and the plaque's centre column;
// they share one row.
struct LinkButton {
  // Name of the button's node in the art; it is used both to place the label and to wire the tap.
  const char* instance;
  OutboundLinkCode code;
  double columnPx;
};
// The order matters: a button's index here also picks its entry in productNames, in kProductNames
// and in names_. Moving a row alone would put a name on another product's link.
constexpr LinkButton kLinkButtons[] = {
    {"link4", OutboundLinkCode::ProductFirst, 720},
    {"link6", OutboundLinkCode::ProductSecond, 960},
    {"link15", OutboundLinkCode::ProductThird, 1200},
};
constexpr double kLinkRowPx = 820;
constexpr double kLinkLabelWidthPx = 200;
constexpr double kLinkLabelHeightPx = 56;

}  // namespace

CreditsPopup::CreditsPopup(PanelParts parts, const std::vector<std::string>& productNames,
                           std::function<void(OutboundLinkCode)> linkButton)
    : parts_(parts),
      overlay_(parts.screen.library, parts.layer, kCreditsSymbol, "Credit_popup"),
      linkButton_(std::move(linkButton)) {
  display::Node& art = overlay_.art();
  texts_.add(parts_.screen.texts, art, "credits.title", "Credits", kTitleBox, Ink::Dark,
             kTitleSize);
  texts_.add(parts_.screen.texts, art, "credits.made",
             "Pelverine is made by the Pelverine team: its design, pictures, music, code and "
             "words.",
             kMadeBox, Ink::Dark, kLineSize);
  texts_.add(parts_.screen.texts, art, "credits.fonts",
             "Lettering: the Noto fonts (fonts-noto), under the SIL Open "
             "Font License.",
             kFontsBox, Ink::Dark, kLineSize);
  texts_.add(parts_.screen.texts, art, "credits.built",
             "Built with these free libraries:", kBuiltBox, Ink::Dark, kLineSize);
  texts_.add(parts_.screen.texts, art, "credits.libraries",
             "SDL2, SDL2_mixer, Cairo, Pango, HarfBuzz, FreeType, Fontconfig, libcurl, libzip, "
             "zlib, libsodium, libwebp, libvorbis, yaml-cpp, nlohmann-json, spdlog, fmt, "
             "fluid-soundfont-gm",
             kLibrariesBox, Ink::Dark, kLibrariesSize);
  texts_.add(parts_.screen.texts, art, "credits.more", "More from us", kMoreBox, Ink::Dark,
             kLineSize);
  for (std::size_t index = 0; index < std::size(kLinkButtons); ++index) {
    const LinkButton& button = kLinkButtons[index];
    // Centres the label on the button's column and on the shared row. For column 720 the box
    // starts at 720 - 100 = 620 across and 820 - 28 = 792 down.
    const TextBox label{button.columnPx - kLinkLabelWidthPx / 2,
                        kLinkRowPx - kLinkLabelHeightPx / 2, kLinkLabelWidthPx, kLinkLabelHeightPx};
    // The list may be shorter than the row of buttons or hold empty entries; each gap falls back
    // to the built-in name at the same index.
    const bool named = index < productNames.size() && !productNames[index].empty();
    // The name is the button's label `txt`, placed where the art leaves it room.
    display::Node* plaque = art.child(button.instance);
    // Without its plaque the label goes straight onto the scroll, so the name still shows.
    display::Node& parent = plaque != nullptr ? *plaque : art;
    names_[index] = &addText(parent, named ? productNames[index] : kProductNames[index], label,
                             Ink::Pale, kLinkSize, parts_.screen.texts.language());
    names_[index]->setName("txt");
    // The box is in scene pixels, but a child's position counts from its parent. A label at x 620
    // in a plaque at x 600 must end up at 20; without this step the plaque's offset would be added
    // twice.
    names_[index]->setPosition(names_[index]->x() - parent.x(), names_[index]->y() - parent.y());
  }
}

void CreditsPopup::showcredit() {
  texts_.relabel(parts_.screen.texts);
  // The names were added outside texts_, so relabel() does not reach them. Their words stay as
  // they are; just the language in a copy of the style changes, and the rest of the style is kept.
  for (display::TextField* name : names_) {
    text::TextStyle style = name->style();
    style.language = parts_.screen.texts.language();
    name->setStyle(std::move(style));
  }
  overlay_.show();
  // Closing reacts to the press itself, while the links below wait for a full click.
  wireControl(overlay_.art().child("closebtn"), display::EventType::Press,
              [this] { closecredit(); });
  for (const LinkButton& button : kLinkButtons) {
    // The code is copied into the handler, so each button reports its own. With no callback set, a
    // tap does nothing.
    wireControl(overlay_.art().child(button.instance), display::EventType::Click,
                [this, code = button.code] {
                  if (linkButton_) linkButton_(code);
                });
  }
}

void CreditsPopup::closecredit() { overlay_.hide(); }

}  // namespace pelverine::shell
