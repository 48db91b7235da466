// The shipped catalogues, one per game language for every level that has
// texts, the shared in-level interface and the shell's screens: each is read by the game's own
// reader, carries exactly the texts of its English one, translated, and lays out in its language
// with every glyph present and inside its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "platform/files/read_file.h"
#include "platform/i18n/catalogue.h"
#include "platform/text/language.h"
#include "platform/text/pango_text_rasterizer.h"

// Fontconfig keeps a small cache for the whole process and never frees it;
// the leak checker of sanitizer builds is told not to count it.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak checker looks this name up
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace pelverine::i18n {
namespace {

constexpr std::size_t kLanguageCount = 25;
constexpr std::uintmax_t kMaxCatalogueBytes = 1 << 20;
constexpr double kTextSizePx = 28.0;  // the size texts start at before shrinking to fit
// Below this a text that had to shrink to fit is too small to read on a phone.
constexpr double kReadableSizePx = 20.0;

// The level number's mark in a text, and the widest number laid out in its place.
constexpr std::string_view kNumberMark = "{n}";
constexpr std::string_view kWidestLevelNumber = "99";

struct Box {
  double width;
  double height;
  int maxLines;
};
// A level's item names show on one line of a tooltip; its missions, prompt and
// title on at most two lines of a panel.
constexpr Box kItemNameBox{300, 60, 1};
constexpr Box kPanelBox{500, 120, 2};
// The download panels' questions and the bulk popup's option fill a sheet
// of parchment.
constexpr Box kSheetBox{500, 130, 3};
// The interface's texts sit on buttons and panel titles, one line each.
constexpr Box kInterfaceBox{300, 60, 1};

Box levelBox(const std::string& key) {
  return key.rfind("item.", 0) == 0 ? kItemNameBox : kPanelBox;
}
Box interfaceBox(const std::string&) { return kInterfaceBox; }
// The shell's panels: a page of the privacy pages, and the notes of the
// credits and the popups, which run over a few lines of parchment, as do
// the daily reward's loading note and the store box's notices, and the
// hint panel's offer on its slate.
constexpr Box kPageBox{540, 300, 8};
constexpr Box kNoteBox{560, 140, 3};
// The level grid's notices: the headline on one line of the header board,
// the two lines each on one line of the plank under the last page's stones.
constexpr Box kNoticeHeadlineBox{400, 60, 1};
constexpr Box kNoticeLineBox{700, 60, 1};
// The new-release frame's line on its parchment strip: one line.
constexpr Box kStripLineBox{450, 56, 1};

// The shell's screens: the tagline, the load error, the slow notice and the
// panels' bodies fill a panel (the download panels' a larger sheet), the rest sit on buttons,
// boards and stones on one line. The support mail's texts are lines of a mail, held to a panel's
// width. The exit panel's questions, the resume popup's notice, the reward box's and the
// out-of-coins popup's messages are panel texts too, and so are the conversion popups' messages.
// The store's: its popup's note and the gift notice.
bool storePanelText(const std::string& key) {
  return key == "store.reward_note" || key == "store.nogift";
}
// The game services' headings and banner notices, and the empty leaderboard.
bool cloudPanelText(const std::string& key) {
  return key == "login.heading" || key.starts_with("notice.") || key == "board.empty";
}
// So is the offline note under the title and the level grid, and the ad card's and the ad
// wait's lines on their parchment (the card's note is a note).
bool shellPanelText(const std::string& key) {
  return key == "exit.quit" || key == "exit.leave" || key == "resume.message" ||
         key == "beginner.welcome" || key == "privacy.contact" || key == "reward.message" ||
         key == "coins.out" || key == "screens.offline" || key == "ads.wait.note" ||
         key == "ads.card.video" || key == "coins.convert.message" || key == "coins.keys.message" ||
         storePanelText(key) || cloudPanelText(key);
}
// The invite and invitation reward popups' texts fill their parchments and
// boards; only the invite plaque's word sits on a button.
bool referralPanelText(const std::string& key) {
  return (key.starts_with("invite.") || key.starts_with("claim.")) && key != "invite.button";
}
// The headings of the rating question and of the share and review notes
// head a sheet of parchment, as a panel's text does.
bool sheetHeading(const std::string& key) {
  return key == "rate.ask.title" || key == "sheet.share.title" || key == "sheet.review.title";
}
Box shellBox(const std::string& key) {
  if (key.starts_with("mail.") || shellPanelText(key) || referralPanelText(key) ||
      sheetHeading(key)) {
    return kPanelBox;
  }
  if (key == "select.notice.headline") return kNoticeHeadlineBox;
  if (key == "newrelease.line") return kStripLineBox;
  if (key.starts_with("select.notice.")) return kNoticeLineBox;
  if ((key.starts_with("dl.") || key.starts_with("bulk.")) && key.ends_with(".body")) {
    return kSheetBox;
  }
  if (key.starts_with("privacy.page") || key == "credits.libraries") return kPageBox;
  for (const char* note :
       {"credits.made",       "credits.fonts",   "credits.built",     "contact.text",
        "beginner.question",  "beginner.note",   "follow.invite",     "ads.card.note",
        "daily.loading.body", "daily.wait.body", "daily.silent.body", "daily.rich.body",
        "hints.short.offer",  "login.body",      "retrieve.waiting",  "retrieve.failed",
        "sync.compare",       "sync.ahead",      "sync.sure_keep",    "sync.sure_take",
        "sheet.review.body"}) {
    if (key == note) return kNoteBox;
  }
  const bool panel =
      key == "title.tagline" || key == "page.error" || key == "page.slow" || key.ends_with(".body");
  return panel ? kPanelBox : kInterfaceBox;
}

// One folder of catalogues, one file per language, and the box each text fills.
struct CatalogueSet {
  std::string name;    // names the set in test names
  std::string root;    // the source folder the set lies under
  std::string folder;  // the catalogues' folder under root
  Box (*boxFor)(const std::string& key);
};

// The interface's and the shell's catalogues, and those of every level the
// build bakes, so a level joins the check when it joins the build.
std::vector<CatalogueSet> catalogueSets() {
  std::vector<CatalogueSet> sets = {
      {"interface", PELVERINE_ASSETS_DIR, "ui/texts", interfaceBox},
      {"shell", PELVERINE_ASSETS_DIR, "shell/texts", shellBox},
  };
  std::string_view levels = PELVERINE_BAKED_LEVELS;
  while (!levels.empty()) {
    const std::size_t comma = levels.find(',');
    const std::string level(levels.substr(0, comma));
    sets.push_back({level, PELVERINE_LEVELS_DIR, level + "/texts", levelBox});
    levels = comma == std::string_view::npos ? std::string_view{} : levels.substr(comma + 1);
  }
  return sets;
}

// The keys of `english` that `catalogue` lacks, in English's order.
std::vector<std::string> missingKeys(const Catalogue& english, const Catalogue& catalogue) {
  std::vector<std::string> missing;
  for (const CatalogueEntry& source : english.entries()) {
    if (catalogue.find(source.key) == nullptr) missing.push_back(source.key);
  }
  return missing;
}

// Names the set in a failed test's parameters, in place of its bytes.
void PrintTo(const CatalogueSet& set, std::ostream* out) { *out << set.folder; }

// Reads and parses one catalogue, failing the test with the reader's message.
std::unique_ptr<Catalogue> load(const CatalogueSet& set, std::string_view language) {
  const std::string name = std::string(set.folder) + "/" + std::string(language) + ".po";
  const std::string path = std::string(set.root) + "/" + name;
  auto read = files::readWholeFile(path, kMaxCatalogueBytes);
  if (const auto* error = std::get_if<files::ReadError>(&read)) {
    ADD_FAILURE() << path << ": " << error->reason;
    return nullptr;
  }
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

std::size_t countOf(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The text as the player sees it: the game puts the level's number in place of its mark.
std::string withWidestNumber(std::string text) {
  if (auto at = text.find(kNumberMark); at != std::string::npos) {
    text.replace(at, kNumberMark.size(), kWidestLevelNumber);
  }
  return text;
}

std::vector<std::string> languageKeys() {
  std::vector<std::string> keys;
  for (const text::Language& language : text::languages()) keys.emplace_back(language.key);
  return keys;
}

class ShippedTexts : public ::testing::TestWithParam<std::tuple<CatalogueSet, std::string>> {
 protected:
  // The font map's start-up is slow: one rasterizer serves every language.
  static void SetUpTestSuite() { rasterizer_ = std::make_unique<text::PangoTextRasterizer>(); }
  static void TearDownTestSuite() { rasterizer_.reset(); }

  // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): one for the whole suite
  static std::unique_ptr<text::PangoTextRasterizer> rasterizer_;
};

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): one for the whole suite
std::unique_ptr<text::PangoTextRasterizer> ShippedTexts::rasterizer_;

TEST(ShippedTextsSet, EnglishRepeatsItsOwnTexts) {
  ASSERT_EQ(text::languages().size(), kLanguageCount);
  const std::vector<CatalogueSet> sets = catalogueSets();
  ASSERT_GE(sets.size(), 3u) << "no level's catalogues were found";
  for (const CatalogueSet& set : sets) {
    SCOPED_TRACE(set.folder);
    const std::unique_ptr<Catalogue> english = load(set, "english");
    ASSERT_NE(english, nullptr);
    ASSERT_FALSE(english->entries().empty());
    for (const CatalogueEntry& entry : english->entries()) {
      EXPECT_EQ(entry.translation, entry.source) << "english.po:" << entry.line << " " << entry.key;
    }
  }
}

// A key added to English but forgotten in a language is reported, whatever
// else that language holds.
TEST(ShippedTextsSet, AKeyMissingFromALanguageIsReported) {
  constexpr std::string_view kEnglish =
      "msgctxt \"a.one\"\nmsgid \"One\"\nmsgstr \"One\"\n\n"
      "msgctxt \"a.two\"\nmsgid \"Two\"\nmsgstr \"Two\"\n";
  constexpr std::string_view kGerman = "msgctxt \"a.one\"\nmsgid \"One\"\nmsgstr \"Eins\"\n";
  auto english = Catalogue::parse(kEnglish, "english.po");
  auto german = Catalogue::parse(kGerman, "german.po");
  ASSERT_TRUE(std::holds_alternative<Catalogue>(english));
  ASSERT_TRUE(std::holds_alternative<Catalogue>(german));
  EXPECT_EQ(missingKeys(std::get<Catalogue>(english), std::get<Catalogue>(german)),
            std::vector<std::string>{"a.two"});
  EXPECT_TRUE(missingKeys(std::get<Catalogue>(english), std::get<Catalogue>(english)).empty());
}

TEST_P(ShippedTexts, TranslatesEveryEnglishTextAndLaysItOut) {
  const auto& [set, language] = GetParam();
  const std::unique_ptr<Catalogue> english = load(set, "english");
  const std::unique_ptr<Catalogue> catalogue = load(set, language);
  ASSERT_NE(english, nullptr);
  ASSERT_NE(catalogue, nullptr);

  for (const std::string& key : missingKeys(*english, *catalogue)) {
    ADD_FAILURE() << language << ": missing " << key;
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
    // The game fills in one mark; a lost or doubled one shows the player a wrong line.
    EXPECT_EQ(countOf(text, kNumberMark), countOf(entry.source, kNumberMark)) << text;

    const Box box = set.boxFor(entry.key);
    const text::TextLayoutReport report =
        rasterizer_->inspect(withWidestNumber(text), style, box.width, box.height);
    EXPECT_EQ(report.unknownGlyphs, 0) << text;
    EXPECT_TRUE(report.fits) << text;
    EXPECT_GE(report.fittedSizePx, kReadableSizePx) << text;
    EXPECT_LE(report.lineCount, box.maxLines) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedTexts,
                         ::testing::Combine(::testing::ValuesIn(catalogueSets()),
                                            ::testing::ValuesIn(languageKeys())),
                         [](const ::testing::TestParamInfo<ShippedTexts::ParamType>& param) {
                           return std::get<0>(param.param).name + "_" + std::get<1>(param.param);
                         });

}  // namespace
}  // namespace pelverine::i18n
