// A clip's kit:kind and kit:params reach the game as the kind and params of
// its group's child in the scene symbol, the same after a cached rebake; a
// malformed declaration is reported at its file, line and element.

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "pack/core/kit.h"
#include "pack/core/pack_json.h"
#include "pack/core/scene_bake.h"

namespace pelverine::pack {
namespace {

// Writes small SVG rooms into a temporary folder and runs them through SceneBaker. One test bakes
// the same room twice against one BakeCache and looks up the resulting children by name. The other
// only outlines broken rooms and inspects the first SourceError thrown. The line numbers it
// expects depend on the wrapper that write() puts around each body, so the two must change
// together.
class SceneKindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    // The random suffix keeps test processes running at the same time out of each other's folder,
    // which TearDown deletes whole.
    dir_ = std::filesystem::temp_directory_path() / ("scene_kind_test_" + std::to_string(seed()));
    std::filesystem::create_directories(dir_ / "kit" / "props");
    write("kit/materials.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void write(const std::string& name, const std::string& body) {
    std::filesystem::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name)
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:kit=\"urn:pelverine:kit\" "
           "viewBox=\"0 0 1920 1080\">\n"
        << body << "\n</svg>\n";
  }

  // The scene symbol's child named `name`.
  static nlohmann::json childNamed(const PackPictures& pictures, const std::string& scene,
                                   const std::string& name) {
    for (const auto& child : pictures.symbols.at(scene).at("children")) {
      if (child.at("name") == name) return child;
    }
    // Becomes a JSON null, which callers tell from a found child with is_object().
    return nullptr;
  }

  std::filesystem::path dir_;
};

constexpr const char* kSprites =
    R"(<rect x="100" y="100" width="30" height="30" fill="#fff" kit:sprite="mc" kit:tap="no"/>
<rect x="300" y="100" width="30" height="30" fill="#fff" kit:sprite="lamp" kit:tap="no"/>
)";

TEST_F(SceneKindTest, KindAndParamsLandOnTheGroupChildAndSurviveTheCache) {
  write("s/room.svg", std::string(kSprites) + R"(
<kit:clip name="open" steps="4" kit:group="chest" kit:kind="OpenableClip"
          kit:params='{"flag": "open2", "finalStep": 5}'>
  <kit:key target="mc" step="4" x="30"/></kit:clip>
<kit:clip name="shut" steps="2"><kit:key target="mc" step="2" x="0"/></kit:clip>
<kit:clip name="flicker" steps="3" loop="true"><kit:key target="lamp" step="2" alpha=".5"/></kit:clip>)");
  Kit kit(dir_ / "kit");
  // The kit and cache outlive both passes while the baker and pictures are made anew, so the
  // second pass can't pass on results left in the first one's objects.
  BakeCache cache(dir_ / "cache");
  for (int pass = 0; pass < 2; ++pass) {  // the second pass reads the cached scene
    SceneBaker baker(kit, cache, {});
    PackPictures pictures;
    addScene(pictures, baker.bake(dir_ / "s/room.svg", "room", nullptr), baker.settings());
    const nlohmann::json chest = childNamed(pictures, "room", "chest");
    // Must stop the test here, because value() throws on a JSON null.
    ASSERT_TRUE(chest.is_object()) << "pass " << pass;
    EXPECT_EQ(chest.value("kind", ""), "OpenableClip") << "pass " << pass;
    // A missing "params" yields null and fails the comparison instead of throwing. Objects compare
    // by content, so key order doesn't matter.
    EXPECT_EQ(chest.value("params", nlohmann::json()),
              nlohmann::json({{"flag", "open2"}, {"finalStep", 5}}))
        << "pass " << pass;
    const nlohmann::json lamp = childNamed(pictures, "room", "flicker");
    ASSERT_TRUE(lamp.is_object());
    EXPECT_FALSE(lamp.contains("kind")) << "a group without a kind carries none";
    EXPECT_FALSE(lamp.contains("params"));
  }
}

TEST_F(SceneKindTest, BadDeclarationsNameFileLineAndElement) {
  struct Case {
    std::string clips;
    int line;
    std::string words;
  };
  const std::vector<Case> cases = {
      {R"(<kit:clip name="a" kit:kind="DialLock" kit:params='{"flag": '><kit:key target="mc" step="1"/></kit:clip>)",
       4, "JSON object"},
      {R"(<kit:clip name="a" kit:kind="DialLock" kit:params='[1, 2]'><kit:key target="mc" step="1"/></kit:clip>)",
       4, "JSON object"},
      {R"(<kit:clip name="a" kit:params='{}'><kit:key target="mc" step="1"/></kit:clip>)", 4,
       "needs a kit:kind"},
      {R"(<kit:clip name="a" kit:kind="Dial Lock"><kit:key target="mc" step="1"/></kit:clip>)", 4,
       "not a kind name"},
      {"<kit:clip name=\"a\" kit:kind=\"OpenableClip\"><kit:key target=\"mc\" "
       "step=\"1\"/></kit:clip>\n"
       "<kit:clip name=\"b\" kit:kind=\"RevealTarget\"><kit:key target=\"mc\" "
       "step=\"1\"/></kit:clip>",
       5, "one group has one kind"},
  };
  Kit kit(dir_ / "kit");
  BakeCache cache(dir_ / "cache");
  SceneBaker baker(kit, cache, {});
  for (const Case& c : cases) {
    write("s/bad.svg", std::string(kSprites) + c.clips);
    try {
      baker.outline(dir_ / "s/bad.svg", "bad");
      ADD_FAILURE() << "accepted: " << c.clips;
    } catch (const SourceErrors& e) {
      // Guards front(), which is undefined on an empty list.
      ASSERT_FALSE(e.errors().empty()) << c.clips;
      const SourceError& err = e.errors().front();
      EXPECT_EQ(err.file, dir_ / "s/bad.svg");
      EXPECT_EQ(err.line, c.line) << err.message();
      EXPECT_EQ(err.element, "kit:clip") << err.message();
      EXPECT_NE(err.message().find(c.words), std::string::npos) << err.message();
    }
  }
}

}  // namespace
}  // namespace pelverine::pack
