// The missions prompt kind.
#include "framework/clips/missions_prompt.h"

#include <algorithm>
#include <memory>

#include "platform/display/text_field.h"

namespace pelverine::framework::clips {

namespace {
constexpr const char* kButton = "btn2";
constexpr const char* kText = "txt";
// The words sit inside the button's picture, clear of its edge, in ink.
constexpr double kTextInset = 0.12;
// Below the words the picture also holds the tag's shadow.
constexpr double kTextBottomInset = 0.18;
constexpr double kPercent = 100;
constexpr int kMostTextTopPercent = 80;
constexpr double kTextSize = 15;
constexpr render::Color kInk{0.22f, 0.14f, 0.07f, 1.0f};
}  // namespace

MissionsPrompt::Params MissionsPrompt::Params::fromJson(const ParamReader& params) {
  params.allowOnly({"flag", "text", "textTop"});
  Params result;
  if (auto name = params.optionalText("flag")) result.flag = std::move(*name);
  if (auto key = params.optionalText("text")) result.text = std::move(*key);
  if (auto top = params.optionalPositive("textTop")) {
    result.textTopPercent = std::min(*top, kMostTextTopPercent);
  }
  params.requireFlag(result.flag, "flag");
  params.setsFlag(result.flag);
  params.requireElement(kButton, "");
  return result;
}

MissionsPrompt::MissionsPrompt(display::Clip& clip, Params params, ContentHost& host)
    : ContentClip(clip, host), params_(std::move(params)) {}

void MissionsPrompt::attach() {
  onStep(1, [this] { atStart(); });
}

void MissionsPrompt::atStart() {
  clip().stop();
  if (flag(params_.flag)) {
    clip().setVisible(false);
    return;
  }
  display::Node* button = element(kButton);
  if (button == nullptr) return;
  writeText(*button);
  onPress(*button, [this] { dismiss(); });
}

void MissionsPrompt::writeText(display::Node& button) {
  if (element(kText) != nullptr) return;
  const std::string words = host().text(params_.text);
  if (words.empty()) return;
  // The button's box, in the clip's own units: its tap area where it has one,
  // which the art draws round the tag itself, else its picture, which also
  // takes in the reach of the tag's shadow.
  render::Rect box = button.stageBounds();
  if (const auto hit = button.ownHitRect()) box = hit->transformed(button.stageTransform());
  const auto topLeft = clip().stageToLocal(box.x, box.y);
  const auto bottomRight = clip().stageToLocal(box.x + box.width, box.y + box.height);
  if (!topLeft || !bottomRight) return;
  const double width = bottomRight->first - topLeft->first;
  const double height = bottomRight->second - topLeft->second;
  text::TextStyle style;
  style.sizePx = kTextSize;
  style.color = kInk;
  style.bold = true;
  style.language = std::string(host().language());
  const double top = params_.textTopPercent / kPercent;
  auto field = std::make_unique<display::TextField>(words, style, width * (1 - 2 * kTextInset),
                                                    height * (1 - top - kTextBottomInset));
  field->setName(kText);
  field->setPosition(topLeft->first + width * kTextInset, topLeft->second + height * top);
  // Presses reach the button under the words.
  field->setInputEnabled(false);
  clip().addChild(std::move(field));
}

void MissionsPrompt::dismiss() {
  if (flag(params_.flag)) return;
  setFlag(params_.flag);
  clip().setVisible(false);
  host().openMissionsPanel();
}

}  // namespace pelverine::framework::clips
