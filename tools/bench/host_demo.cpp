// The window host showing a small stage: a clip stepping at 24 steps a second,
// a tween sliding back and forth and a button that takes taps under the hand
// cursor. Prints the time to the first frame; with --seconds it quits by
// itself, which the CPU measurements use.
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/display/clip.h"
#include "platform/display/clip_library.h"
#include "platform/display/shape.h"
#include "platform/render/image_codec.h"
#include "platform/sdl/sdl_host.h"

namespace {

using namespace pelverine;

constexpr int kSpinnerSteps = 24;
constexpr double kDegreesPerStep = 360.0 / kSpinnerSteps;
constexpr std::int64_t kSlideMs = 1500;

// A clip of 24 steps that turns its child a notch on every step.
std::unique_ptr<display::Clip> makeSpinner() {
  auto def = std::make_shared<display::ClipDef>();
  def->name = "spinner";
  def->steps = kSpinnerSteps;
  auto clip = std::make_unique<display::Clip>(std::make_shared<display::detail::LibraryState>(),
                                              std::move(def));
  clip->setPosition(320, 360);
  auto& arm = clip->addChild(std::make_unique<display::Shape>(render::Rect{-10, -100, 20, 100},
                                                              render::Color{1, 0.8f, 0.2f, 1}));
  for (int step = 1; step <= kSpinnerSteps; ++step) {
    clip->setStepScript(step,
                        [&arm, step](display::Clip&) { arm.setRotation(step * kDegreesPerStep); });
  }
  return clip;
}

// Slides `node` between two x positions for as long as the program runs.
void slide(display::Tweener& tweener, display::Node& node, display::TweenHandle& handle,
           bool right) {
  display::TweenTargets targets;
  targets.x = right ? 1100.0 : 700.0;
  handle = tweener.to(node, targets, kSlideMs, display::Ease::EaseInOut,
                      [&tweener, &node, &handle, right] { slide(tweener, node, handle, !right); });
}

}  // namespace

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  double seconds = 0;      // quit after this long (0: run until closed)
  bool idle = false;       // a still stage: nothing moves
  bool clipOnly = false;   // only the clip moves
  std::string screenshot;  // write the first frame to this PNG file
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--idle") {
      idle = true;
    } else if (arg == "--clip-only") {
      clipOnly = true;
    } else if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (arg == "--screenshot" && i + 1 < argc) {
      screenshot = argv[++i];
    } else {
      fmt::print(stderr,
                 "usage: host_demo [--idle | --clip-only] [--seconds N] [--screenshot F]\n");
      return 2;
    }
  }

  std::string error;
  sdl::SdlHostOptions options;
  options.openAudio = false;
  std::unique_ptr<sdl::SdlHost> host = sdl::SdlHost::create(std::move(options), error);
  if (!host) {
    fmt::print(stderr, "{}\n", error);
    return 1;
  }
  display::Stage& stage = host->stage();
  stage.setBackground({0.08f, 0.09f, 0.12f, 1});
  stage.addChild(std::make_unique<display::Shape>(render::Rect{40, 40, 1200, 640},
                                                  render::Color{0.15f, 0.17f, 0.22f, 1}));

  display::Clip& spinner = static_cast<display::Clip&>(stage.addChild(makeSpinner()));
  spinner.gotoAndStop(1);
  if (!idle) spinner.play();

  auto& slider = stage.addChild(std::make_unique<display::Shape>(render::Rect{-40, -40, 80, 80},
                                                                 render::Color{0.3f, 0.7f, 1, 1}));
  slider.setPosition(700, 200);
  display::TweenHandle slideHandle;
  if (!idle && !clipOnly) slide(host->tweener(), slider, slideHandle, true);

  auto& button = stage.addChild(std::make_unique<display::Shape>(
      render::Rect{0, 0, 240, 90}, render::Color{0.2f, 0.6f, 0.3f, 1}));
  button.setPosition(780, 480);
  button.setHandCursor(true);
  int taps = 0;
  button.on(display::EventType::Click, "tap", [&](display::Event&) {
    ++taps;
    fmt::print("tapped {} times\n", taps);
    static_cast<display::Shape&>(button).setColor(
        taps % 2 != 0 ? render::Color{0.8f, 0.3f, 0.3f, 1} : render::Color{0.2f, 0.6f, 0.3f, 1});
  });

  // Wait for the first frame, then report.
  while (host->loop().framesDrawn() == 0 && host->turn(1)) {
  }
  fmt::print(
      "first frame after {:.1f} ms\n",
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  std::fflush(stdout);
  if (!screenshot.empty()) {
    sdl::SdlRenderer& renderer = host->renderer();
    renderer.beginFrame({0, 0, 0, 1});
    stage.drawTree(renderer);
    const std::vector<std::uint8_t> png = render::encodePng(renderer.readPixels());
    renderer.endFrame();
    if (FILE* file = std::fopen(screenshot.c_str(), "wb")) {
      std::fwrite(png.data(), 1, png.size(), file);
      std::fclose(file);
    }
  }

  time::TimerHandle stopper;
  if (seconds > 0) {
    stopper =
        host->scheduler().after(static_cast<std::int64_t>(seconds * 1000), [&] { host->quit(); });
  }
  host->run();
  fmt::print("drew {} frames\n", host->loop().framesDrawn());
  return 0;
}
