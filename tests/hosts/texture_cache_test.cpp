// The texture cache's loading, least-recently-used eviction and pack drops.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/texture_cache.h"

namespace pelverine::runtime {
namespace {

// Records what was uploaded and released.
class RecordingRenderer final : public render::Renderer {
 public:
  render::TextureId upload(const render::Image& image) override {
    uploaded.push_back(image);
    live.insert(next);
    return next++;
  }
  void release(render::TextureId texture) override {
    released.push_back(texture);
    live.erase(texture);
  }
  double pixelsPerUnit() const override { return detail; }
  void beginFrame(render::Color) override {}
  void setClip(const std::optional<render::Rect>&) override {}
  void drawTexture(render::TextureId, const render::Affine&, float,
                   const std::optional<render::Glow>&) override {}
  void fillRect(const render::Rect&, const render::Affine&, render::Color) override {}
  void endFrame() override {}

  double detail = 1.5;  // the art's own detail: pictures stay as decoded
  std::vector<render::Image> uploaded;
  render::TextureId next = 1;
  std::set<render::TextureId> live;
  std::vector<render::TextureId> released;
};

// Sprites "<pack>/<name>" of 10x10 pixels; names starting with
// "bad" fail to decode and "missing" ones are in no pack.
struct Fixture {
  static constexpr std::size_t kSpritePixels = 100;

  explicit Fixture(std::size_t budget)
      : cache(
            renderer,
            [this](std::string_view name) -> std::optional<TextureBytes> {
              ++loads[std::string(name)];
              if (name.starts_with("missing")) return std::nullopt;
              const std::string text(name);
              return TextureBytes{text.substr(0, text.find('/')), text, {1}};
            },
            budget,
            [](const TextureBytes& bytes,
               const TextureCache::Wanted&) -> std::optional<render::Image> {
              if (bytes.file.find("bad") != std::string::npos) return std::nullopt;
              return render::Image{10, 10, std::vector<std::uint8_t>(4 * kSpritePixels)};
            }) {}

  RecordingRenderer renderer;
  std::map<std::string, int> loads;
  TextureCache cache;
};

TEST(TextureCache, LoadsOnceAndEvictsLeastRecentlyUsed) {
  Fixture f(3 * Fixture::kSpritePixels);
  const render::TextureId a = f.cache.texture("room/a");
  const render::TextureId b = f.cache.texture("room/b");
  f.cache.texture("room/c");
  EXPECT_EQ(f.cache.texture("room/a"), a);  // a is now the most recent
  EXPECT_EQ(f.loads["room/a"], 1);
  EXPECT_EQ(f.cache.pixelsInUse(), 3 * Fixture::kSpritePixels);

  f.cache.texture("room/d");  // over budget: b, the least recent, goes
  EXPECT_FALSE(f.cache.contains("room/b"));
  EXPECT_TRUE(f.cache.contains("room/a"));
  EXPECT_EQ(f.renderer.released, std::vector<render::TextureId>{b});
  EXPECT_EQ(f.cache.pixelsInUse(), 3 * Fixture::kSpritePixels);

  EXPECT_NE(f.cache.texture("room/b"), b);  // loaded and uploaded again
  EXPECT_EQ(f.loads["room/b"], 2);
  EXPECT_EQ(f.renderer.live.size(), f.cache.size());
}

// A frame's missing pictures are read once each and decoded together, several
// at a time, and uploaded in the frame's order; failures are remembered.
TEST(TextureCache, PreparesAFramesMissingPicturesTogether) {
  RecordingRenderer renderer;
  std::map<std::string, int> loads;
  std::atomic<int> decoding{0};
  std::atomic<int> mostAtOnce{0};
  TextureCache cache(
      renderer,
      [&](std::string_view name) -> std::optional<TextureBytes> {
        ++loads[std::string(name)];
        if (name.starts_with("missing")) return std::nullopt;
        return TextureBytes{"room", std::string(name), {1}};
      },
      100 * Fixture::kSpritePixels,
      [&](const TextureBytes& bytes, const TextureCache::Wanted&) -> std::optional<render::Image> {
        const int now = ++decoding;
        for (int seen = mostAtOnce; now > seen && !mostAtOnce.compare_exchange_weak(seen, now);) {
        }
        // Long enough for a second thread to start on the next picture.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        --decoding;
        if (bytes.file.find("bad") != std::string::npos) return std::nullopt;
        // Each picture's width tells which it was.
        return render::Image{static_cast<int>(bytes.file.size()), 1,
                             std::vector<std::uint8_t>(4 * bytes.file.size())};
      });
  const render::TextureId early = cache.texture("a");
  cache.prepare({"a", "bb", "ccc", "bb", "bad", "missing", "dddd"});

  EXPECT_EQ(loads, (std::map<std::string, int>{
                       {"a", 1}, {"bb", 1}, {"ccc", 1}, {"bad", 1}, {"missing", 1}, {"dddd", 1}}));
  std::vector<int> widths;
  for (const render::Image& image : renderer.uploaded) widths.push_back(image.width);
  EXPECT_EQ(widths, (std::vector<int>{1, 2, 3, 4}));
  if (std::thread::hardware_concurrency() > 1) {
    EXPECT_GE(mostAtOnce.load(), 2);
  }

  // The frame then draws from the cache, failures included.
  EXPECT_EQ(cache.texture("a"), early);
  EXPECT_NE(cache.texture("dddd"), render::kNoTexture);
  EXPECT_EQ(cache.texture("bad"), render::kNoTexture);
  EXPECT_EQ(cache.texture("missing"), render::kNoTexture);
  EXPECT_EQ(loads["bad"] + loads["missing"] + loads["dddd"], 3);
  EXPECT_EQ(renderer.uploaded.size(), 4u);
}

TEST(TextureCache, KeepsAPictureLargerThanTheWholeBudget) {
  Fixture f(Fixture::kSpritePixels / 2);
  const render::TextureId a = f.cache.texture("room/a");
  EXPECT_NE(a, render::kNoTexture);
  EXPECT_EQ(f.cache.texture("room/a"), a);
  f.cache.texture("room/b");
  EXPECT_EQ(f.cache.size(), 1u);
  EXPECT_EQ(f.renderer.released, std::vector<render::TextureId>{a});
}

TEST(TextureCache, DropPackReleasesOnlyThatPackAndRetriesItsFailures) {
  Fixture f(100 * Fixture::kSpritePixels);
  f.cache.texture("hall/a");
  const render::TextureId kept = f.cache.texture("menu/a");
  EXPECT_EQ(f.cache.texture("hall/bad"), render::kNoTexture);
  EXPECT_EQ(f.cache.texture("hall/bad"), render::kNoTexture);
  EXPECT_EQ(f.cache.texture("missing/x"), render::kNoTexture);
  EXPECT_EQ(f.cache.texture("missing/x"), render::kNoTexture);
  EXPECT_EQ(f.loads["hall/bad"], 1);  // a failure is not retried every frame
  EXPECT_EQ(f.loads["missing/x"], 1);

  f.cache.dropPack("hall");
  EXPECT_FALSE(f.cache.contains("hall/a"));
  EXPECT_EQ(f.cache.texture("menu/a"), kept);
  EXPECT_EQ(f.renderer.live, std::set<render::TextureId>{kept});
  f.cache.texture("hall/bad");
  f.cache.texture("missing/x");  // another pack may have it now
  EXPECT_EQ(f.loads["hall/bad"], 2);
  EXPECT_EQ(f.loads["missing/x"], 2);

  f.cache.clear();
  EXPECT_TRUE(f.renderer.live.empty());
  EXPECT_EQ(f.cache.pixelsInUse(), 0u);
}

TEST(TextureCache, KeepsPicturesAtTheOutputsDetailAndRedecodesWhenItChanges) {
  Fixture f(100 * Fixture::kSpritePixels);
  f.renderer.detail = 1.0;  // a 1280x720 window: two thirds of the art's pixels
  f.cache.texture("room/a");
  ASSERT_EQ(f.renderer.uploaded.size(), 1u);
  EXPECT_EQ(f.renderer.uploaded[0].width, 7);  // 10 pixels at two thirds
  EXPECT_DOUBLE_EQ(f.renderer.uploaded[0].pixelSpanX, 10.0 / 7.0);
  EXPECT_EQ(f.cache.pixelsInUse(), std::size_t{7} * 7);

  f.renderer.detail = 1.5;  // the window grew to the art's size
  f.cache.texture("room/a");
  EXPECT_EQ(f.loads["room/a"], 2);
  EXPECT_EQ(f.renderer.uploaded.back().width, 10);
  EXPECT_EQ(f.renderer.live.size(), 1u);
}

}  // namespace
}  // namespace pelverine::runtime
