// Measures how long texts take to lay out and draw: the first one in a process
// (font map and fontconfig start-up) and then warm runs per script.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/text/pango_text_rasterizer.h"

namespace pelverine::text {
namespace {

constexpr double kBakedPixelsPerUnit = 1.5;

TextStyle styleFor(const char* language) {
  TextStyle style;
  style.language = language;
  return style;
}

// Registered first and run once, so it sees fontconfig cold in this process.
void BM_FirstRasterize(benchmark::State& state) {
  // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the loop variable only counts runs
  for (auto _ : state) {
    PangoTextRasterizer rasterizer;
    benchmark::DoNotOptimize(
        rasterizer.rasterize("Open the box", styleFor("english"), 300, 60, kBakedPixelsPerUnit));
  }
}
BENCHMARK(BM_FirstRasterize)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FirstRasterizeOfAScript(benchmark::State& state, const char* language, const char* text) {
  // A fresh rasterizer has its own font map, so this shows the cost of a
  // script's fonts being opened for the first time.
  // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the loop variable only counts runs
  for (auto _ : state) {
    PangoTextRasterizer rasterizer;
    benchmark::DoNotOptimize(
        rasterizer.rasterize(text, styleFor(language), 300, 60, kBakedPixelsPerUnit));
  }
}
BENCHMARK_CAPTURE(BM_FirstRasterizeOfAScript, japanese, "japanese", "扉を開けて")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_WarmRasterize(benchmark::State& state, const char* language, const char* text) {
  PangoTextRasterizer rasterizer;
  const TextStyle style = styleFor(language);
  rasterizer.rasterize(text, style, 400, 120, kBakedPixelsPerUnit);
  // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the loop variable only counts runs
  for (auto _ : state) {
    benchmark::DoNotOptimize(rasterizer.rasterize(text, style, 400, 120, kBakedPixelsPerUnit));
  }
}
BENCHMARK_CAPTURE(BM_WarmRasterize, english, "english",
                  "Look behind the painting and under the rug.")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WarmRasterize, arabic, "arabic", "ابحث خلف اللوحة وتحت السجادة.")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WarmRasterize, thailand, "thailand", "มองหาหลังภาพวาดและใต้พรม")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WarmRasterize, Chinesesimplified, "Chinesesimplified",
                  "看看画的后面和地毯下面。")
    ->Unit(benchmark::kMicrosecond);
// A text that must shrink many steps before it fits.
BENCHMARK_CAPTURE(BM_WarmRasterize, shrinking, "english",
                  "Look behind the painting, under the rug, inside the old clock and on top of "
                  "the wardrobe before you open the door.")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pelverine::text

BENCHMARK_MAIN();
