// The baker's contract with artists and the game: deterministic generators,
// sprites cut out with the right names, offsets and tap areas, errors that
// point at file, line and element, and a cache that redoes only what changed.

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "pack/core/digest.h"
#include "pack/core/files.h"
#include "pack/core/generators.h"
#include "pack/core/kit.h"
#include "pack/core/pack_bake.h"
#include "pack/core/scene_bake.h"

namespace pelverine::pack {
namespace {

class PackToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    dir_ = std::filesystem::temp_directory_path() / ("pack_tool_test_" + std::to_string(seed()));
    std::filesystem::create_directories(dir_ / "kit" / "props");
    write(
        "kit/materials.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg"><filter id="stone"><feOffset/></filter></svg>)");
    write(
        "kit/props/box.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg"><rect x="-100" y="-150" width="200" height="150" fill="#804020"/></svg>)");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name) << text;
  }
  static std::string scene(const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:kit=\"urn:pelverine:kit\" viewBox=\"0 "
           "0 1920 1080\">\n" +
           body + "\n</svg>\n";
  }

  std::filesystem::path dir_;
};

TEST(Generators, SameSeedSameShapesOtherSeedOtherShapes) {
  for (const std::string& type : generatorTypes()) {
    auto make = [&](const char* seed) {
      return generateSurface(type, GeneratorInput({{"x", "0"},
                                                   {"y", "400"},
                                                   {"width", "600"},
                                                   {"height", "300"},
                                                   {"seed", seed}},
                                                  "t-"))
          .markup;
    };
    EXPECT_EQ(make("3"), make("3")) << type;
    EXPECT_NE(make("3"), make("4")) << type;
  }
  EXPECT_THROW(generateSurface(
                   "masonry",
                   GeneratorInput({{"x", "0"}, {"y", "0"}, {"width", "-5"}, {"height", "9"}}, "")),
               GeneratorError);
}

TEST_F(PackToolTest, TinySceneBakesSpritesWithNamesOffsetsAndHitAreas) {
  write("s/room.svg", scene(R"(<rect width="1920" height="1080" fill="#445"/>
<kit:prop name="box" x="960" y="900" kit:sprite="chest" kit:pivot="960 900"/>
<g kit:sprite="lid" kit:hit="300 300 300 300"><g kit:state="shut"><rect x="400" y="400" width="150" height="150" fill="#fff"/></g><g kit:state="open"><rect x="380" y="380" width="190" height="150" fill="#aaa"/></g></g>)"));
  Kit kit(dir_ / "kit");
  BakeCache cache(dir_ / "cache");
  SceneBaker baker(kit, cache, {});
  BakedScene baked = baker.bake(dir_ / "s/room.svg", "room", nullptr);
  ASSERT_TRUE(baked.backdrop);
  ASSERT_EQ(baked.sprites.size(), 2u);
  const BakedSprite& chest = baked.sprites[0];
  EXPECT_EQ(chest.name, "chest");
  EXPECT_DOUBLE_EQ(chest.pivot.x, 960);
  // The prop's box is 860..1060 x 750..900; the picture covers it with a pixel of margin.
  EXPECT_NEAR(chest.hit.x, 860, 1.0);
  EXPECT_NEAR(chest.hit.w, 200, 2.0);
  EXPECT_LE(chest.pictures[0].left, 860);
  EXPECT_GE(chest.pictures[0].left + chest.pictures[0].width, 1060);
  EXPECT_LE(chest.pictures[0].width, 206);
  const BakedSprite& lid = baked.sprites[1];
  ASSERT_EQ(lid.pictures.size(), 2u);
  EXPECT_EQ(lid.pictures[0].state, "shut");
  EXPECT_EQ(lid.pictures[1].state, "open");
  EXPECT_NE(lid.pictures[0].object, lid.pictures[1].object);
  EXPECT_DOUBLE_EQ(lid.hit.x, 300);
  EXPECT_DOUBLE_EQ(lid.hit.w, 300);
}

TEST_F(PackToolTest, ErrorsNameFileLineAndElement) {
  struct Case {
    std::string body;
    int line;
    std::string element;
    std::string words;
  };
  const std::vector<Case> cases = {
      {"<rect width=\"10\" height=\"10\"/>\n<kit:prop name=\"nothing\" x=\"1\"/>", 3, "kit:prop",
       "no prop"},
      {"\n\n<kit:gen type=\"masonry\" x=\"0\" y=\"0\" width=\"0\" height=\"9\"/>", 4, "kit:gen",
       "width"},
      {"<rect width=\"10\" height=\"10\" filter=\"url(#marble)\"/>", 2, "rect", "marble"},
      {"<rect width=\"10\" height=\"10\">\n</g>", 3, "", "mismatch"},
  };
  Kit kit(dir_ / "kit");
  BakeCache cache(dir_ / "cache");
  SceneBaker baker(kit, cache, {});
  for (const Case& c : cases) {
    write("s/bad.svg", scene(c.body));
    try {
      baker.check(dir_ / "s/bad.svg", "bad");
      ADD_FAILURE() << "accepted: " << c.body;
    } catch (const SourceErrors& e) {
      ASSERT_FALSE(e.errors().empty());
      const SourceError& err = e.errors().front();
      EXPECT_EQ(err.file, dir_ / "s/bad.svg");
      EXPECT_EQ(err.line, c.line) << err.message();
      EXPECT_EQ(err.element, c.element) << err.message();
      EXPECT_NE(err.message().find(c.words), std::string::npos) << err.message();
    }
  }
}

TEST_F(PackToolTest, CheckRejectsSmallTapTargetsButAllowsDenseCellsAndDecoration) {
  Kit kit(dir_ / "kit");
  BakeCache cache(dir_ / "cache");
  SceneBaker baker(kit, cache, {});
  // 60 px = 40 stage units; 90 px = 60 units.
  write("s/small.svg", scene("\n<rect x=\"100\" y=\"100\" width=\"60\" height=\"60\" fill=\"#fff\" "
                             "kit:sprite=\"dot\"/>"));
  try {
    baker.check(dir_ / "s/small.svg", "small");
    ADD_FAILURE() << "a 40-unit tap target was accepted";
  } catch (const SourceErrors& e) {
    EXPECT_EQ(e.errors().front().line, 3);
    EXPECT_NE(e.errors().front().message().find("dot"), std::string::npos);
  }
  write(
      "s/ok.svg",
      scene(
          R"(<rect x="100" y="100" width="90" height="90" fill="#fff" kit:sprite="cell" kit:tap="dense"/>
<rect x="300" y="100" width="20" height="20" fill="#fff" kit:sprite="spark" kit:tap="no"/>)"));
  EXPECT_NO_THROW(baker.check(dir_ / "s/ok.svg", "ok"));
}

TEST_F(PackToolTest, CacheSkipsUnchangedWorkAndRebakesAChangedPropsUsers) {
  write("p/a.svg", scene(R"(<kit:prop name="box" x="500" y="500"/>)"));
  write("p/b.svg", scene(R"(<rect width="1920" height="1080" fill="#223"/>)"));
  write("p/pack.yaml", "kind: level\nnumber: 7\nversion: 1\nkit: ../kit\nscenes: [a.svg, b.svg]\n");
  PackBakeOptions options;
  options.cacheDir = dir_ / "cache";
  const auto out = dir_ / "out.pvpack";
  ASSERT_TRUE(bakePack(dir_ / "p/pack.yaml", out, options).wrote);
  const auto first = readFile(out);
  const auto time = std::filesystem::last_write_time(out);
  EXPECT_FALSE(bakePack(dir_ / "p/pack.yaml", out, options).wrote);
  EXPECT_EQ(std::filesystem::last_write_time(out), time);

  Kit kit(dir_ / "kit");
  BakeCache cache(options.cacheDir);
  SceneBaker baker(kit, cache, {});
  const std::string keyA = baker.sceneKey(dir_ / "p/a.svg", ""),
                    keyB = baker.sceneKey(dir_ / "p/b.svg", "");
  write(
      "kit/props/box.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg"><rect x="-100" y="-150" width="200" height="150" fill="#20a040"/></svg>)");
  Kit changed(dir_ / "kit");
  SceneBaker after(changed, cache, {});
  EXPECT_NE(after.sceneKey(dir_ / "p/a.svg", ""), keyA);
  EXPECT_EQ(after.sceneKey(dir_ / "p/b.svg", ""), keyB);
  EXPECT_TRUE(bakePack(dir_ / "p/pack.yaml", out, options).wrote);
  EXPECT_NE(readFile(out), first);
}

}  // namespace
}  // namespace pelverine::pack
