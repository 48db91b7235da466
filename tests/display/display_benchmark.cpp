// Costs of the per-frame work on a stage of a typical size: drawing, hit
// testing under a moving pointer, and stepping playing clips.
#include <benchmark/benchmark.h>

#include <string>

#include "fakes.h"
#include "platform/display/clip_library.h"
#include "platform/display/shape.h"
#include "platform/display/sprite.h"
#include "platform/display/stage.h"

namespace pelverine::display {
namespace {

constexpr int kRooms = 20;
constexpr int kPropsPerRoom = 25;  // 500 pictures in all

// A stage of rooms, each a group of rotated, half-transparent props.
void fill(Stage& stage) {
  for (int r = 0; r < kRooms; ++r) {
    Node& room = stage.addChild(std::make_unique<Node>("room" + std::to_string(r)));
    room.setPosition(r * 60.0, 20);
    room.setAlpha(0.9);
    for (int p = 0; p < kPropsPerRoom; ++p) {
      Node& prop = room.addChild(std::make_unique<Sprite>(
          "prop", SpriteInfo{"prop.webp", -20, -20, 40, 40, render::Rect{-20, -20, 40, 40}}));
      prop.setPosition(p * 3.0, p * 25.0);
      prop.setRotation(p * 7.0);
    }
  }
}

void BM_RenderStage(benchmark::State& state) {
  Stage stage;
  testing::FakeTextures textures;
  textures.ids["prop"] = 1;
  stage.setTextureSource(&textures);
  fill(stage);
  testing::RecordingRenderer renderer;
  // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the loop variable only counts runs
  for (auto _ : state) {
    stage.render(renderer);
    benchmark::DoNotOptimize(renderer.calls.data());
  }
}
BENCHMARK(BM_RenderStage);

void BM_HitTestMovingPointer(benchmark::State& state) {
  Stage stage;
  fill(stage);
  double x = 0;
  // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the loop variable only counts runs
  for (auto _ : state) {
    x = x >= Stage::kWidth ? 0 : x + 7;
    benchmark::DoNotOptimize(stage.hitTest(x, 300));
  }
}
BENCHMARK(BM_HitTestMovingPointer);

void BM_TickPlayingClips(benchmark::State& state) {
  ClipLibrary library;
  library.loadText(R"({ "symbols": {
    "spinner": { "steps": 24, "children": [
      { "name": "blade", "rect": [0, 0, 10, 40],
        "keys": [ { "step": 1, "rotation": 0, "tween": true }, { "step": 24, "rotation": 345 } ] },
      { "name": "spark", "rect": [0, 0, 4, 4], "from": 12, "to": 14 } ] } } })",
                   "bench");
  Stage stage;
  for (int i = 0; i < kRooms * 5; ++i) stage.addChild(library.create("spinner"));
  // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the loop variable only counts runs
  for (auto _ : state) {
    stage.tickClips();
    stage.collectGarbage();
  }
}
BENCHMARK(BM_TickPlayingClips);

}  // namespace
}  // namespace pelverine::display

BENCHMARK_MAIN();
