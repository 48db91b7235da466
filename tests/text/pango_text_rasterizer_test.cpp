// Lays out real sentences in the game's harder scripts and checks the pictures:
// they fit, use the right fonts, align and wrap as the language expects. One
// PNG per language lands in text_samples/ under the test's working directory.
#include "platform/text/pango_text_rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "platform/render/image_codec.h"

// Fontconfig keeps a small cache for the whole process and never frees it;
// the leak checker of sanitizer builds is told not to count it.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak checker looks this name up
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace pelverine::text {
namespace {

constexpr double kBakedPixelsPerUnit = 1.5;

struct InkBox {
  int left = std::numeric_limits<int>::max();
  int top = std::numeric_limits<int>::max();
  int right = -1;  // inclusive
  int bottom = -1;
  int pixels = 0;
};

std::uint8_t alphaAt(const render::Image& image, int x, int y) {
  return image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                       static_cast<std::size_t>(x)) *
                          4 +
                      3];
}

InkBox inkBox(const render::Image& image) {
  InkBox box;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (alphaAt(image, x, y) == 0) continue;
      ++box.pixels;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

bool columnHasInk(const render::Image& image, int x) {
  for (int y = 0; y < image.height; ++y) {
    if (alphaAt(image, x, y) != 0) return true;
  }
  return false;
}

void saveSample(const render::Image& image, const std::string& name) {
  const std::filesystem::path folder = "text_samples";
  std::filesystem::create_directories(folder);
  // Flattened onto a dark backdrop so light text shows in any image viewer.
  constexpr int kBackdrop = 48;
  render::Image flat = image;
  for (std::size_t i = 0; i < flat.pixels.size(); i += 4) {
    const int alpha = flat.pixels[i + 3];
    for (std::size_t c = 0; c < 3; ++c) {
      flat.pixels[i + c] =
          static_cast<std::uint8_t>(flat.pixels[i + c] + kBackdrop * (255 - alpha) / 255);
    }
    flat.pixels[i + 3] = 255;
  }
  const std::vector<std::uint8_t> png = render::encodePng(flat);
  std::ofstream out(folder / (name + ".png"), std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

TextStyle styleFor(const std::string& language, Align align = Align::Center) {
  TextStyle style;
  style.language = language;
  style.align = align;
  return style;
}

// One rasterizer for the whole program, as in the game: the font map is slow
// to build.
PangoTextRasterizer& rasterizer() {
  static PangoTextRasterizer instance;
  return instance;
}

struct ScriptCase {
  const char* language;
  const char* sentence;
  const char* family;  // the font that should draw the script's letters
};

class ScriptTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptTest, SentenceFitsItsBoxWithTheScriptsFontAndNoMissingGlyphs) {
  const ScriptCase& script = GetParam();
  const TextStyle style = styleFor(script.language, Align::Start);
  constexpr double kBoxWidth = 420;
  constexpr double kBoxHeight = 160;

  const TextLayoutReport report =
      rasterizer().inspect(script.sentence, style, kBoxWidth, kBoxHeight, kBakedPixelsPerUnit);
  EXPECT_TRUE(report.fits);
  EXPECT_EQ(report.unknownGlyphs, 0);
  EXPECT_LE(report.width, kBoxWidth);
  EXPECT_LE(report.height, kBoxHeight);
  EXPECT_NE(std::find(report.fontFamilies.begin(), report.fontFamilies.end(), script.family),
            report.fontFamilies.end())
      << "fonts used: " << testing::PrintToString(report.fontFamilies);

  const RasterizedText text =
      rasterizer().rasterize(script.sentence, style, kBoxWidth, kBoxHeight, kBakedPixelsPerUnit);
  ASSERT_EQ(text.image.width, static_cast<int>(std::ceil(kBoxWidth * kBakedPixelsPerUnit)));
  ASSERT_EQ(text.image.height, static_cast<int>(std::ceil(kBoxHeight * kBakedPixelsPerUnit)));
  EXPECT_EQ(text.fittedSizePx, report.fittedSizePx);
  // The picture covers the box, so callers place it at the box's corner.
  EXPECT_EQ(text.width, kBoxWidth);
  EXPECT_EQ(text.height, kBoxHeight);
  const InkBox ink = inkBox(text.image);
  // A sentence covers a fair share of its box; a few stray pixels would mean
  // nothing was shaped.
  EXPECT_GT(ink.pixels, text.image.width * text.image.height / 50);
  // No ink is cut off at the picture's edges.
  EXPECT_GT(ink.top, 0);
  EXPECT_LT(ink.bottom, text.image.height - 1);
  saveSample(text.image, script.language);
}

INSTANTIATE_TEST_SUITE_P(
    HardScripts, ScriptTest,
    testing::Values(
        ScriptCase{"arabic", "افتح الصندوق الخشبي بالمفتاح الذهبي ثم ابحث عن الباب السري.",
                   "Noto Sans Arabic"},
        ScriptCase{"hindi", "स्वागत है! लकड़ी का संदूक सुनहरी चाबी से खोलो और गुप्त दरवाज़ा ढूँढो।",
                   "Noto Sans Devanagari"},
        ScriptCase{"thailand", "เปิดกล่องไม้ด้วยกุญแจสีทองแล้วมองหาประตูลับที่ซ่อนอยู่หลังภาพวาด",
                   "Noto Sans Thai"},
        ScriptCase{"Chinesesimplified", "用金色的钥匙打开木箱，然后寻找藏在画后面的秘密门。",
                   "Noto Sans CJK SC"},
        ScriptCase{"Chinesetraditional", "用金色的鑰匙打開木箱，然後尋找藏在畫後面的秘密門。",
                   "Noto Sans CJK TC"},
        ScriptCase{"japanese",
                   "金色の鍵で木の箱を開けて、絵の後ろに隠された秘密の扉を探してください。",
                   "Noto Sans CJK JP"},
        ScriptCase{"korean", "황금 열쇠로 나무 상자를 열고 그림 뒤에 숨겨진 비밀의 문을 찾으세요.",
                   "Noto Sans CJK KR"},
        ScriptCase{"greek", "Άνοιξε το ξύλινο κουτί με το χρυσό κλειδί και βρες τη μυστική πόρτα.",
                   "Noto Sans"},
        ScriptCase{"russian", "Открой деревянный ящик золотым ключом и найди потайную дверь.",
                   "Noto Sans"},
        ScriptCase{"vietnamese", "Hãy mở chiếc hộp gỗ bằng chìa khóa vàng rồi tìm cánh cửa bí mật.",
                   "Noto Sans"},
        ScriptCase{"polish", "Otwórz drewnianą skrzynię złotym kluczem i znajdź ukryte drzwi.",
                   "Noto Sans"},
        ScriptCase{"turkish", "Ahşap sandığı altın anahtarla aç ve gizli kapıyı bul.",
                   "Noto Sans"}),
    [](const testing::TestParamInfo<ScriptCase>& script) {
      return std::string{script.param.language};
    });

TEST(TextAlignment, StartAndEndFollowTheLanguagesDirection) {
  constexpr double kBoxWidth = 800;
  constexpr double kBoxHeight = 80;
  struct Case {
    const char* language;
    const char* text;
    Align align;
    bool inkOnTheRight;
  };
  const Case cases[] = {
      {"english", "Find the key", Align::Start, false},
      {"english", "Find the key", Align::End, true},
      {"arabic", "ابحث عن المفتاح", Align::Start, true},
      {"arabic", "ابحث عن المفتاح", Align::End, false},
      // A Latin word first must not turn the Arabic paragraph left to right.
      {"arabic", "Pelverine: ابحث عن المفتاح", Align::Start, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.language << " " << c.text);
    const RasterizedText text =
        rasterizer().rasterize(c.text, styleFor(c.language, c.align), kBoxWidth, kBoxHeight, 1.0);
    const InkBox ink = inkBox(text.image);
    ASSERT_GT(ink.pixels, 0);
    const int middle = text.image.width / 2;
    if (c.inkOnTheRight) {
      EXPECT_GT(ink.left, middle);
      EXPECT_GT(ink.right, text.image.width - 10);
    } else {
      EXPECT_LT(ink.right, middle);
      EXPECT_LT(ink.left, 10);
    }
  }
}

TEST(TextAlignment, WrappedArabicLinesAreRightAligned) {
  const char* sentence =
      "افتح الصندوق الخشبي بالمفتاح الذهبي ثم ابحث عن الباب السري خلف اللوحة الكبيرة.";
  const TextStyle style = styleFor("arabic", Align::Start);
  constexpr double kBoxWidth = 300;
  constexpr double kBoxHeight = 300;
  const TextLayoutReport report = rasterizer().inspect(sentence, style, kBoxWidth, kBoxHeight);
  ASSERT_GE(report.lines.size(), 2u);
  double mostIndented = 0;
  for (const render::Rect& line : report.lines) {
    EXPECT_NEAR(line.x + line.width, kBoxWidth, 0.5);
    mostIndented = std::max(mostIndented, line.x);
  }
  // Lines are not all full, so the left edge is ragged rather than flush.
  EXPECT_GT(mostIndented, kBoxWidth / 10);
  // The first line in reading order is the top one.
  EXPECT_LT(report.lines.front().y, report.lines.back().y);

  const RasterizedText text = rasterizer().rasterize(sentence, style, kBoxWidth, kBoxHeight, 1.0);
  EXPECT_GT(inkBox(text.image).right, text.image.width - 10);
  saveSample(text.image, "arabic_wrapped");
}

TEST(TextShaping, ArabicLettersJoinIntoOneStroke) {
  // Joined, the five letters form one unbroken stroke; with zero-width
  // non-joiners between them they stand apart, which shows the check can fail.
  const char* joined = "مستمر";
  const char* apart = "م\u200Cس\u200Cت\u200Cم\u200Cر";
  const auto gapsInside = [](const char* word) {
    TextStyle style = styleFor("arabic");
    style.sizePx = 60;
    const RasterizedText text = rasterizer().rasterize(word, style, 0, 0, 1.0);
    const InkBox ink = inkBox(text.image);
    int gaps = 0;
    for (int x = ink.left; x <= ink.right; ++x) gaps += columnHasInk(text.image, x) ? 0 : 1;
    return gaps;
  };
  EXPECT_EQ(gapsInside(joined), 0);
  EXPECT_GT(gapsInside(apart), 0);
}

TEST(TextShaping, ChineseVariantsDrawTheSameCharacterDifferently) {
  // These characters have regional glyph shapes; the language key must pick them.
  const char* characters = "骨直写";
  TextStyle style;
  style.sizePx = 64;
  const auto draw = [&](const char* language) {
    style.language = language;
    return rasterizer().rasterize(characters, style, 0, 0, 1.0).image;
  };
  const render::Image simplified = draw("Chinesesimplified");
  const render::Image traditional = draw("Chinesetraditional");
  const render::Image japanese = draw("japanese");
  ASSERT_FALSE(simplified.empty());
  EXPECT_NE(simplified.pixels, traditional.pixels);
  EXPECT_NE(simplified.pixels, japanese.pixels);
  saveSample(simplified, "han_simplified");
  saveSample(traditional, "han_traditional");
}

TEST(TextWrapping, ThaiWrapsBetweenWordsWithoutSpaces) {
  const char* sentence = "เปิดกล่องไม้ด้วยกุญแจสีทองแล้วมองหาประตูลับที่ซ่อนอยู่หลังภาพวาดบนผนังห้องนี้";
  const TextStyle style = styleFor("thailand", Align::Start);
  const TextLayoutReport report = rasterizer().inspect(sentence, style, 240, 400);
  EXPECT_GT(report.lineCount, 1);
  // fits also means no line starts in the middle of a word.
  EXPECT_TRUE(report.fits);
  EXPECT_EQ(report.fittedSizePx, style.sizePx);
  saveSample(rasterizer().rasterize(sentence, style, 240, 400, kBakedPixelsPerUnit).image,
             "thailand_wrapped");
}

TEST(TextFitting, ShrinksUntilTheTextFits) {
  struct Case {
    const char* name;
    const char* text;
    bool wrap;
    double boxWidth;
    double boxHeight;
    bool shrinks;
  };
  const Case cases[] = {
      {"fits as it is", "Open the box", true, 400, 60, false},
      {"too many lines", "Look behind the painting, under the rug and inside the old clock.", true,
       260, 60, true},
      {"one word too wide", "Incomprehensibilities", true, 200, 200, true},
      {"one line too wide", "Look behind the painting", false, 200, 200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextStyle style = styleFor("english");
    style.wrap = c.wrap;
    const TextLayoutReport report = rasterizer().inspect(c.text, style, c.boxWidth, c.boxHeight);
    EXPECT_TRUE(report.fits);
    EXPECT_LE(report.width, c.boxWidth);
    EXPECT_LE(report.height, c.boxHeight);
    EXPECT_GE(report.fittedSizePx, PangoTextRasterizer::kMinimumSizePx);
    if (c.shrinks) {
      EXPECT_LT(report.fittedSizePx, style.sizePx);
    } else {
      EXPECT_EQ(report.fittedSizePx, style.sizePx);
    }
    const RasterizedText text = rasterizer().rasterize(c.text, style, c.boxWidth, c.boxHeight, 1.0);
    EXPECT_EQ(text.fittedSizePx, report.fittedSizePx);
  }
}

TEST(TextFitting, TallLineMetricsDoNotShrinkAHeadingBelowItsInk) {
  // The Arabic face's lines are over twice its size tall, though its letters
  // use little more than the size; a heading must not shrink for room it
  // never inks, nor have its marks above and below cut off.
  constexpr double kBoxWidth = 600;
  constexpr double kBoxHeight = 72;
  TextStyle style = styleFor("german");
  style.sizePx = 46;
  style.bold = true;
  const double germanSize =
      rasterizer().inspect("Tägliche Belohnung", style, kBoxWidth, kBoxHeight).fittedSizePx;
  EXPECT_EQ(germanSize, style.sizePx);
  style.language = "arabic";
  struct Case {
    const char* heading;
    double leastShareOfGerman;  // fully vocalised text inks taller and may shrink more
  };
  for (const Case& c : {Case{"المكافأة اليومية", 0.85}, Case{"إِنَّ الْمِفْتَاحَ الذَّهَبِيَّ", 0.75}}) {
    const char* heading = c.heading;
    SCOPED_TRACE(heading);
    const RasterizedText text =
        rasterizer().rasterize(heading, style, kBoxWidth, kBoxHeight, kBakedPixelsPerUnit);
    EXPECT_GE(text.fittedSizePx, c.leastShareOfGerman * germanSize);
    // Drawn at the same size without a box, nothing can be cut off; in the
    // box the ink must be just as tall.
    TextStyle free = style;
    free.sizePx = text.fittedSizePx;
    const InkBox whole =
        inkBox(rasterizer().rasterize(heading, free, 0, 0, kBakedPixelsPerUnit).image);
    const InkBox ink = inkBox(text.image);
    ASSERT_GT(ink.pixels, 0);
    EXPECT_GE(ink.bottom - ink.top, whole.bottom - whole.top - 1);
    EXPECT_LE(ink.bottom, text.image.height - 1);
  }
}

TEST(TextFitting, StopsAtTheMinimumSizeWhenNothingFits) {
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += "Nothing fits in here. ";
  const TextStyle style = styleFor("english");
  const TextLayoutReport report = rasterizer().inspect(longText, style, 100, 30);
  EXPECT_FALSE(report.fits);
  EXPECT_EQ(report.fittedSizePx, PangoTextRasterizer::kMinimumSizePx);
  const RasterizedText text = rasterizer().rasterize(longText, style, 100, 30, 1.0);
  EXPECT_EQ(text.image.width, 100);
  EXPECT_EQ(text.image.height, 30);
}

TEST(TextFitting, FittedSizeAndLinesDoNotDependOnResolution) {
  const char* text = "Look behind the painting, under the rug and inside the old clock.";
  const TextStyle style = styleFor("english");
  const TextLayoutReport reference = rasterizer().inspect(text, style, 260, 80, 1.0);
  for (const double pixelsPerUnit : {0.5, 1.5, 2.25}) {
    SCOPED_TRACE(pixelsPerUnit);
    const TextLayoutReport report = rasterizer().inspect(text, style, 260, 80, pixelsPerUnit);
    EXPECT_EQ(report.fittedSizePx, reference.fittedSizePx);
    EXPECT_EQ(report.lineCount, reference.lineCount);
    const RasterizedText drawn = rasterizer().rasterize(text, style, 260, 80, pixelsPerUnit);
    EXPECT_EQ(drawn.image.width, static_cast<int>(std::ceil(260 * pixelsPerUnit)));
  }
}

TEST(TextOutput, PixelsArePremultipliedInTheStylesColour) {
  TextStyle style = styleFor("english");
  style.color = {1.0f, 0.0f, 0.0f, 0.5f};
  style.sizePx = 48;
  const RasterizedText text = rasterizer().rasterize("Solid red", style, 0, 0, 1.0);
  ASSERT_FALSE(text.image.empty());
  std::uint8_t maxAlpha = 0;
  for (std::size_t i = 0; i < text.image.pixels.size(); i += 4) {
    const std::uint8_t* pixel = &text.image.pixels[i];
    ASSERT_LE(pixel[0], pixel[3]);
    ASSERT_EQ(pixel[1], 0);
    ASSERT_EQ(pixel[2], 0);
    maxAlpha = std::max(maxAlpha, pixel[3]);
  }
  // Half-transparent paint never gets more opaque than half.
  EXPECT_NEAR(maxAlpha, 128, 2);
  // An unbounded box is as large as the text.
  EXPECT_EQ(text.image.width, static_cast<int>(std::ceil(text.width)));
}

TEST(TextInput, BadInputGivesAnEmptyOrReadablePictureAndNeverCrashes) {
  const TextStyle style = styleFor("english");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(rasterizer().rasterize("Hello", style, 100, 40, 0).image.empty());
  EXPECT_TRUE(rasterizer().rasterize("Hello", style, nan, 40, 1).image.empty());
  EXPECT_TRUE(rasterizer().rasterize("Hello", style, 100000, 40, 1).image.empty());
  EXPECT_TRUE(rasterizer().rasterize("", style, 100, 40, 1).image.empty());

  // Broken UTF-8 is drawn with replacement marks rather than dropped.
  const RasterizedText broken = rasterizer().rasterize("ok \xff\xfe ok", style, 200, 40, 1);
  EXPECT_GT(inkBox(broken.image).pixels, 0);

  // An unknown language key falls back to a readable face, and a size of
  // zero or NaN to the default.
  TextStyle odd = styleFor("klingon");
  odd.sizePx = nan;
  const TextLayoutReport report = rasterizer().inspect("Hello", odd, 200, 60);
  EXPECT_TRUE(report.fits);
  EXPECT_GT(report.fittedSizePx, 0);
  EXPECT_EQ(report.unknownGlyphs, 0);

  // A character no installed font covers is counted, so the script checks
  // above would notice a missing font.
  EXPECT_EQ(rasterizer().inspect("key \U0010FFFD", style, 200, 60).unknownGlyphs, 1);
}

}  // namespace
}  // namespace pelverine::text
