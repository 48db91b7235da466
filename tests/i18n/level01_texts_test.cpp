// Level 1's catalogues, one per game language: each is read by the game's own
// reader, carries exactly the texts of the English one, translated, and lays
// out in its language with every glyph present and inside its box.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/files/read_file.h"
#include "platform/i18n/catalogue.h"
#include "platform/text/language.h"
#include "platform/text/pango_text_rasterizer.h"

// Fontconfig keeps a small cache for the whole process and never frees it;
// the leak checker of sanitizer builds is told not to count it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace pelverine::i18n {
namespace {

constexpr std::size_t kLanguageCount = 25;
constexpr std::uintmax_t kMaxCatalogueBytes = 1 << 20;
constexpr double kTextSizePx = 28.0;  // the size texts start at before shrinking to fit
// Below this a text that had to shrink to fit is too small to read on a phone.
constexpr double kReadableSizePx = 20.0;

// Item names show on one line of a tooltip; missions, the prompt and the title
// on at most two lines of a panel.
struct Box {
  double width;
  double height;
  int maxLines;
};
constexpr Box kItemNameBox{300, 60, 1};
constexpr Box kPanelBox{500, 120, 2};

Box boxFor(const std::string& key) { return key.rfind("item.", 0) == 0 ? kItemNameBox : kPanelBox; }

std::string cataloguePath(std::string_view language) {
  return std::string(PELVERINE_LEVELS_DIR) + "/level01/texts/" + std::string(language) + ".po";
}

// Reads and parses one catalogue, failing the test with the reader's message.
std::unique_ptr<Catalogue> load(std::string_view language) {
  const std::string path = cataloguePath(language);
  auto read = files::readWholeFile(path, kMaxCatalogueBytes);
  if (const auto* error = std::get_if<files::ReadError>(&read)) {
    ADD_FAILURE() << path << ": " << error->reason;
    return nullptr;
  }
  const std::string name = "level01/texts/" + std::string(language) + ".po";
  auto parsed = Catalogue::parse(std::get<std::string>(read), name);
  if (const auto* error = std::get_if<CatalogueError>(&parsed)) {
    ADD_FAILURE() << error->text();
    return nullptr;
  }
  return std::make_unique<Catalogue>(std::move(std::get<Catalogue>(parsed)));
}

// Whether `text` starts or ends with white space, including the no-break and
// ideographic spaces a translator may paste in unseen.
bool hasStraySpace(std::string_view text) {
  for (const std::string_view space : {" ", "\t", "\n", "\r", "\u00A0", "\u3000"}) {
    if (text.starts_with(space) || text.ends_with(space)) return true;
  }
  return false;
}

std::vector<std::string> languageKeys() {
  std::vector<std::string> keys;
  for (const text::Language& language : text::languages()) keys.emplace_back(language.key);
  return keys;
}

class Level01Texts : public ::testing::TestWithParam<std::string> {
 protected:
  // The font map's start-up is slow: one rasterizer serves every language.
  static void SetUpTestSuite() { rasterizer_ = std::make_unique<text::PangoTextRasterizer>(); }
  static void TearDownTestSuite() { rasterizer_.reset(); }

  static std::unique_ptr<text::PangoTextRasterizer> rasterizer_;
};

std::unique_ptr<text::PangoTextRasterizer> Level01Texts::rasterizer_;

TEST(Level01TextsSet, OneCatalogueForEachGameLanguage) {
  ASSERT_EQ(text::languages().size(), kLanguageCount);
  const std::unique_ptr<Catalogue> english = load("english");
  ASSERT_NE(english, nullptr);
  ASSERT_FALSE(english->entries().empty());
  for (const CatalogueEntry& entry : english->entries()) {
    EXPECT_EQ(entry.translation, entry.source) << "english.po:" << entry.line << " " << entry.key;
  }
}

TEST_P(Level01Texts, TranslatesEveryEnglishTextAndLaysItOut) {
  const std::string& language = GetParam();
  const std::unique_ptr<Catalogue> english = load("english");
  const std::unique_ptr<Catalogue> catalogue = load(language);
  ASSERT_NE(english, nullptr);
  ASSERT_NE(catalogue, nullptr);

  for (const CatalogueEntry& source : english->entries()) {
    EXPECT_NE(catalogue->find(source.key), nullptr) << language << ": missing " << source.key;
  }
  text::TextStyle style;
  style.sizePx = kTextSizePx;
  style.language = language;
  for (const CatalogueEntry& entry : catalogue->entries()) {
    SCOPED_TRACE(language + ".po:" + std::to_string(entry.line) + " " + entry.key);
    const CatalogueEntry* source = english->find(entry.key);
    if (source == nullptr) {
      ADD_FAILURE() << "key not in english.po";
      continue;
    }
    EXPECT_EQ(entry.source, source->source) << "msgid differs from the English text";
    const std::string& text = entry.translation;
    ASSERT_FALSE(text.empty()) << "untranslated";
    EXPECT_FALSE(hasStraySpace(text)) << "'" << text << "'";

    const Box box = boxFor(entry.key);
    const text::TextLayoutReport report = rasterizer_->inspect(text, style, box.width, box.height);
    EXPECT_EQ(report.unknownGlyphs, 0) << text;
    EXPECT_TRUE(report.fits) << text;
    EXPECT_GE(report.fittedSizePx, kReadableSizePx) << text;
    EXPECT_LE(report.lineCount, box.maxLines) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, Level01Texts, ::testing::ValuesIn(languageKeys()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           return param.param;
                         });

}  // namespace
}  // namespace pelverine::i18n
