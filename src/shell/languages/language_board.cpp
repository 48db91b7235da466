#include "shell/languages/language_board.h"

#include <string>

#include "platform/text/language.h"

namespace pelverine::shell {

namespace {
// Where the board's art leaves room for the words, in scene pixels.
constexpr TextBox kHeaderBox{560, 62, 800, 92};
constexpr TextBox kConfirmBox{790, 926, 340, 84};
constexpr double kHeaderSize = 40;
constexpr double kConfirmSize = 38;
}  // namespace

void addLanguageWords(display::Node& scene, const ShellTexts& texts, const std::string& confirmKey,
                      const std::string& confirmEnglish) {
  addLabel(scene, texts, "lang.choose", "Choose your language", kHeaderBox, Ink::Pale, kHeaderSize)
      .setName("lang_btn");
  addLabel(scene, texts, confirmKey, confirmEnglish, kConfirmBox, Ink::Pale, kConfirmSize);
}
namespace {

constexpr double kPixelsPerUnit = render::kArtPixelsPerUnit;
// Five plaques a row, five rows; the art draws the first one and the others
// are the same art moved. Scene pixels.
constexpr int kColumns = 5;
constexpr double kColumnStepPx = 330;
constexpr double kRowStepPx = 136;
constexpr double kPlaqueLeftPx = 150;
constexpr double kPlaqueTopPx = 206;
constexpr double kPlaqueWidthPx = 300;
constexpr double kPlaqueHeightPx = 120;
// The name sits inside the plaque's inner panel, clear of its brass corners.
constexpr TextBox kNameBox{176, 224, 248, 88};
constexpr double kNameSize = 30;
constexpr const char* kMark = "mark";

}  // namespace

LanguageBoard::LanguageBoard(const ScreenParts& parts, display::Node& parent,
                             const std::function<void(int)>& tapped) {
  int number = 0;
  for (const text::Language& language : text::languages()) {
    const int slot = number++;
    auto holder = std::make_unique<display::Node>("l" + std::to_string(number));
    const int column = slot % kColumns;
    const int row = slot / kColumns;
    holder->setPosition(column * kColumnStepPx / kPixelsPerUnit, row * kRowStepPx / kPixelsPerUnit);
    // The plaque takes the tap as a whole, never its parts.
    holder->setHitArea(render::Rect{kPlaqueLeftPx / kPixelsPerUnit, kPlaqueTopPx / kPixelsPerUnit,
                                    kPlaqueWidthPx / kPixelsPerUnit,
                                    kPlaqueHeightPx / kPixelsPerUnit});
    holder->setMouseChildren(false);
    auto art = sceneOrEmpty(parts.library, kLanguagePlaqueSymbol);
    Plaque plaque;
    plaque.mark = art->child(kMark);
    holder->addChild(std::move(art));
    // Each name is shaped as its own language, whatever the player's is.
    addText(*holder, std::string(language.name), kNameBox, Ink::Pale, kNameSize,
            std::string(language.key));
    plaque.node = &parent.addChild(std::move(holder));
    wireButton(plaque.node, display::EventType::Click, parts.audio, [tapped, number] {
      if (tapped) tapped(number);
    });
    plaques_.push_back(plaque);
  }
  mark(1);
}

void LanguageBoard::mark(int number) {
  marked_ = number;
  for (std::size_t index = 0; index < plaques_.size(); ++index) {
    if (plaques_[index].mark != nullptr) {
      plaques_[index].mark->setVisible(static_cast<int>(index) + 1 == number);
    }
  }
}

}  // namespace pelverine::shell
