// The two language lists on the real game: the language screen of the first
// start stores the language and leads to the title, and the in-app list over
// a level has the shell's screens and the level's texts follow it, with the
// level's timer stopped while the list hides the level, so that no play time
// is charged for it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <span>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/data_paths.h"
#include "host/level_grid.h"
#include "host/record/main_storage.h"
#include "platform/display/text_field.h"
#include "platform/files/read_file.h"
#include "platform/i18n/catalogue.h"
#include "playtest/driver.h"
#include "playtest/temp_saves.h"
#include "shell/shell_root.h"

namespace pelverine::shell {
namespace {

// The logo and the start-up chain after it.
constexpr std::int64_t kLogoMs = 7100;
constexpr std::int64_t kLoadLimitMs = 20000;
constexpr std::int64_t kStepMs = 100;
constexpr std::uintmax_t kMaxCatalogueBytes = 1 << 20;

using TempDir = playtest::TempSaves;

// The translation of `key` in a shipped catalogue, or "" when it cannot be read.
std::string shipped(const std::string& file, const std::string& key) {
  auto read = files::readWholeFile(file, kMaxCatalogueBytes);
  if (!std::holds_alternative<std::string>(read)) return {};
  auto parsed = i18n::Catalogue::parse(std::get<std::string>(read), file);
  if (!std::holds_alternative<i18n::Catalogue>(parsed)) return {};
  const i18n::CatalogueEntry* entry = std::get<i18n::Catalogue>(parsed).find(key);
  return entry != nullptr ? entry->translation : std::string();
}
std::string shellText(const std::string& language, const std::string& key) {
  return shipped(std::string(PELVERINE_ASSETS_DIR) + "/shell/texts/" + language + ".po", key);
}
std::string levelText(const std::string& language, const std::string& key) {
  return shipped(std::string(PELVERINE_LEVELS_DIR) + "/level01/texts/" + language + ".po", key);
}

// Whether a drawn text field under `node` shows `text`.
bool showsText(const display::Node& node, const std::string& text) {
  if (!node.visible()) return false;
  if (const auto* field = dynamic_cast<const display::TextField*>(&node)) {
    if (field->text() == text) return true;
  }
  for (std::size_t index = 0; index < node.childCount(); ++index) {
    if (showsText(*node.childAt(index), text)) return true;
  }
  return false;
}

class LanguageLists : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(saves_.path().empty());
    app::GameOptions options;
    options.paths.saves = saves_.path();
    options.paths.packages = app::packagesBesideProgram("");
    driver_ = std::make_unique<playtest::Driver>(std::move(options));
    std::string error;
    ASSERT_TRUE(driver_->start(error)) << error;
    driver_->advance(kLogoMs);
  }

  void tap(const std::string& name) {
    std::string error;
    ASSERT_TRUE(driver_->tap(playtest::Target{name, 0, 0}, error)) << error;
    driver_->advance(kStepMs);
  }
  ShellRoot& shell() { return driver_->game().shell(); }
  // Whether plaque N of the language screen shows its mark.
  bool marked(int number) {
    const display::Node* list = driver_->findShown("FirstStartLanguageList");
    const display::Node* mark =
        list != nullptr ? list->find("l" + std::to_string(number) + "/shell_langplaque/mark")
                        : nullptr;
    return mark != nullptr && playtest::Driver::shown(*mark);
  }
  const host::MainFields& fields() { return driver_->game().mainStorage().fields(); }
  // The record as the next start reads it from the file.
  host::MainFields stored() { return host::MainStorage(saves_.path()).fields(); }

  TempDir saves_;
  std::unique_ptr<playtest::Driver> driver_;
};

TEST_F(LanguageLists, FirstStartStoresTheLanguageTappedAtTheConfirmAndLeadsToTheTitle) {
  ASSERT_EQ(shell().screen(), kLangLabel);
  ASSERT_TRUE(marked(1));

  tap("l18");
  EXPECT_EQ(fields().languge, "Chinesesimplified");
  EXPECT_EQ(fields().str3, "18");
  EXPECT_EQ(fields().dummyLang, "chineses");
  EXPECT_FALSE(marked(1));
  EXPECT_TRUE(marked(18));
  // The confirm's face follows the tap; the choice is not confirmed yet.
  EXPECT_TRUE(showsText(driver_->stage(), shellText("Chinesesimplified", "lang.continue")));
  EXPECT_FALSE(stored().LangEnter);

  tap("l19");
  tap("Titlecontinue");
  EXPECT_EQ(shell().screen(), kTitleLabel);
  const host::MainFields next = stored();
  EXPECT_TRUE(next.LangEnter);
  EXPECT_EQ(next.languge, "Chinesetraditional");
  EXPECT_EQ(next.str3, "19");
  EXPECT_EQ(next.dummyLang, "chineseT");
  EXPECT_TRUE(showsText(driver_->stage(), shellText("Chinesetraditional", "title.play")));
  // Panels made at launch, before the choice, follow it too: the offline note
  // of a download lantern (no level server is set).
  tap("play_mc");
  tap("nextBtn");
  tap("d16");
  EXPECT_TRUE(showsText(driver_->stage(), shellText("Chinesetraditional", "dl.offline.body")));
}

TEST_F(LanguageLists, TheFirstStartListsCloseHidesOnlyTheListAndTheConfirmTakesTheTap) {
  tap("l5");
  const auto& heard = driver_->host().audio().playedSinceStopAll();
  const std::size_t soundsBefore = heard.size();
  tap("mcClose");
  EXPECT_EQ(driver_->findShown("FirstStartLanguageList"), nullptr);
  EXPECT_EQ(heard.size(), soundsBefore) << "the close ring makes no click";
  ASSERT_NE(driver_->findShown("Titlecontinue"), nullptr);
  tap("Titlecontinue");
  EXPECT_EQ(shell().screen(), kTitleLabel);
  EXPECT_EQ(stored().languge, "german");
}

// The pages past which the arrows go no further carry notices in place of
// the header, in the language chosen; the end page adds its picture.
TEST_F(LanguageLists, TheGridsLastPagesShowTheirNoticesInPlaceOfTheHeader) {
  const std::string language = "Chinesesimplified";
  tap("l18");
  tap("Titlecontinue");
  const auto shown = [&](const std::string& key) {
    return showsText(driver_->stage(), shellText(language, key));
  };
  const auto noticesShown = [&] {
    return shown("select.notice.headline") && shown("select.notice.first") &&
           shown("select.notice.second");
  };
  const auto pictureShown = [&] {
    const display::Node* notice = driver_->findShown("endPageNotice");
    const display::Node* picture = notice != nullptr ? notice->find("shell_notice/mg") : nullptr;
    return picture != nullptr && playtest::Driver::shown(*picture);
  };
  struct Step {
    const char* tap;
    int page;
    bool notices, picture;
  };
  host::MainFields& fields = driver_->game().mainStorage().fields();
  const Step browsing[] = {{"play_mc", 1, false, false},
                           {"nextBtn", 2, false, false},
                           {"nextBtn", 3, false, false},
                           {"nextBtn", host::kLastBrowsedPage, true, false},
                           {"prevBtn", 3, false, false}};
  // From the page of a level above 60 the arrows reach the end page.
  const Step pastTheLast[] = {{"play_mc", host::kLastLevelPage, false, false},
                              {"nextBtn", host::kEndPage, true, true},
                              {"prevBtn", host::kLastLevelPage, false, false}};
  const auto walk = [&](std::span<const Step> steps) {
    for (const Step& step : steps) {
      tap(step.tap);
      SCOPED_TRACE(std::string(step.tap) + " to page " + std::to_string(step.page));
      ASSERT_EQ(fields.Fframe, step.page);
      EXPECT_EQ(shown("select.title"), !step.notices);
      EXPECT_EQ(noticesShown(), step.notices);
      EXPECT_EQ(pictureShown(), step.picture);
    }
  };
  walk(browsing);
  fields.Fframe = host::kLastLevelPage;
  tap("hme");
  walk(pastTheLast);
}

TEST_F(LanguageLists, ConfirmWithoutATapKeepsEnglishAndTheTitleComesNextTime) {
  tap("Titlecontinue");
  const host::MainFields next = stored();
  EXPECT_TRUE(next.LangEnter);
  EXPECT_EQ(next.languge, "english");
  EXPECT_EQ(next.str3, "");

  app::GameOptions options;
  options.paths.saves = saves_.path();
  options.paths.packages = app::packagesBesideProgram("");
  driver_ = std::make_unique<playtest::Driver>(std::move(options));
  std::string error;
  ASSERT_TRUE(driver_->start(error)) << error;
  driver_->advance(kLogoMs);
  EXPECT_EQ(shell().screen(), kTitleLabel);
}

TEST_F(LanguageLists, ATapKeptThroughTheBackgroundIsOfferedAgainAtTheNextStart) {
  tap("l5");
  std::string error;
  std::ostringstream out;
  ASSERT_TRUE(driver_->run(playtest::Command{0, "background", playtest::Background{}}, out, error))
      << error;
  ASSERT_TRUE(driver_->run(playtest::Command{0, "restart", playtest::Restart{}}, out, error))
      << error;
  driver_->advance(kLogoMs);
  EXPECT_EQ(shell().screen(), kLangLabel);
  EXPECT_TRUE(marked(5));
  EXPECT_TRUE(showsText(driver_->stage(), shellText("german", "lang.continue")));
}

TEST_F(LanguageLists, InAppListOverALevelSwitchesTheShellAndTheLevel) {
  std::string error;
  ASSERT_TRUE(driver_->chooseLevel(1, error)) << error;
  for (std::int64_t waited = 0; driver_->game().level() == nullptr && waited < kLoadLimitMs;
       waited += kStepMs) {
    driver_->advance(kStepMs);
  }
  ASSERT_NE(driver_->game().level(), nullptr);
  driver_->advance(1000);
  tap("play_btn");
  driver_->advance(500);

  tap("langbtn");
  ASSERT_TRUE(shell().languagePanelOpen());
  EXPECT_EQ(driver_->findShown("hud"), nullptr) << "the level stays shown under the list";
  tap("l5");
  ASSERT_EQ(fields().languge, "german");
  // Only the list's own words follow a tap; the rest wait for the confirm.
  EXPECT_TRUE(showsText(driver_->stage(), shellText("german", "lang.confirm")));
  tap("Titlecontinue5");
  EXPECT_FALSE(shell().languagePanelOpen());
  EXPECT_NE(driver_->findShown("hud"), nullptr);
  EXPECT_EQ(stored().languge, "german");

  // The level's missions now open in German, and the shell's screens are German.
  tap("task_mc");
  driver_->advance(500);
  EXPECT_TRUE(showsText(driver_->stage(), levelText("german", "mission.1")));
  EXPECT_FALSE(showsText(driver_->stage(), levelText("english", "mission.1")));
  shell().MainMenu(false);
  driver_->advance(kStepMs);
  EXPECT_TRUE(showsText(driver_->stage(), shellText("german", "select.title")));
}

TEST_F(LanguageLists, ListOverALevelInPlayChargesNoPlayTime) {
  std::string error;
  ASSERT_TRUE(driver_->chooseLevel(1, error)) << error;
  for (std::int64_t waited = 0; driver_->game().level() == nullptr && waited < kLoadLimitMs;
       waited += kStepMs) {
    driver_->advance(kStepMs);
  }
  ASSERT_NE(driver_->game().level(), nullptr);
  driver_->advance(1000);
  tap("play_btn");
  driver_->advance(2000);
  ASSERT_TRUE(shell().levelPlay().charge().running());

  tap("langbtn");
  const std::int32_t before = fields().totalCoins;
  driver_->advance(10000);
  EXPECT_EQ(fields().totalCoins, before) << "coins were charged under the language list";
  EXPECT_FALSE(shell().levelPlay().charge().running());

  // A trip to the background under the list leaves the timer and the
  // level's input to the list's close.
  std::ostringstream out;
  ASSERT_TRUE(driver_->run(playtest::Command{0, "background", playtest::Background{}}, out, error))
      << error;
  ASSERT_TRUE(driver_->run(playtest::Command{0, "resume", playtest::Resume{}}, out, error))
      << error;
  shell().continueFun();
  ASSERT_TRUE(shell().languagePanelOpen());
  EXPECT_FALSE(shell().levelPlay().charge().running());
  const auto* controls = driver_->game().levelFlow()->playControls();
  ASSERT_NE(controls, nullptr);
  EXPECT_FALSE(controls->handlersAttached()) << "the level woke under the language list";
  driver_->advance(5000);
  EXPECT_EQ(fields().totalCoins, before) << "coins were charged under the list after a resume";

  tap("Titlecontinue5");
  EXPECT_TRUE(shell().levelPlay().charge().running());
  EXPECT_TRUE(controls->handlersAttached());
  driver_->advance(3000);
  EXPECT_LT(fields().totalCoins, before) << "play time is charged again once the level shows";
}

TEST_F(LanguageLists, FromTheSettingsCloseKeepsTheLanguageAndConfirmRelabelsBehind) {
  tap("Titlecontinue");
  driver_->advance(1000);
  tap("beginer");
  tap("set_mc");
  tap("languag");
  ASSERT_TRUE(shell().languagePanelOpen());
  tap("l7");
  EXPECT_EQ(fields().languge, "italian");
  tap("mcClose");
  EXPECT_FALSE(shell().languagePanelOpen());
  EXPECT_EQ(fields().languge, "english");
  EXPECT_EQ(fields().str3, "");
  EXPECT_EQ(stored().dummyLang, "english");

  tap("languag");
  tap("l4");
  tap("Titlecontinue5");
  EXPECT_EQ(shell().screen(), kTitleLabel);
  EXPECT_TRUE(showsText(driver_->stage(), shellText("french", "settings.language")));
  EXPECT_TRUE(showsText(driver_->stage(), shellText("french", "title.play")));
}

}  // namespace
}  // namespace pelverine::shell
