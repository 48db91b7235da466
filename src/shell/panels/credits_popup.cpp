#include "shell/panels/credits_popup.h"

namespace pelverine::shell {
namespace {

// The scroll's lines, in scene pixels.
constexpr TextBox kTitleBox{660, 170, 600, 90};
constexpr TextBox kMadeBox{560, 290, 800, 120};
constexpr TextBox kFontsBox{560, 440, 800, 90};
constexpr TextBox kBuiltBox{560, 560, 800, 70};
constexpr TextBox kLibrariesBox{540, 630, 840, 190};
constexpr double kTitleSize = 46;
constexpr double kLineSize = 30;
constexpr double kLibrariesSize = 24;

}  // namespace

CreditsPopup::CreditsPopup(PanelParts parts)
    : parts_(parts), overlay_(parts.screen.library, parts.layer, kCreditsSymbol, "Credit_popup") {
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
}

void CreditsPopup::showcredit() {
  texts_.relabel(parts_.screen.texts);
  overlay_.show();
  wireControl(overlay_.art().child("closebtn"), display::EventType::Press,
              [this] { closecredit(); });
}

void CreditsPopup::closecredit() { overlay_.hide(); }

}  // namespace pelverine::shell
