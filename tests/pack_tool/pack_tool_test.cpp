// The baker's contract with artists and the game: deterministic generators,
// sprites cut out with the right names, offsets and tap areas, errors that
// point at file, line and element, and a cache that redoes only what changed.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "pack/bake/pack_bake.h"
#include "pack/core/digest.h"
#include "pack/core/files.h"
#include "pack/core/generators.h"
#include "pack/core/kit.h"
#include "pack/core/pack_description.h"
#include "pack/core/pack_json.h"
#include "pack/core/preview.h"
#include "pack/core/raster.h"
#include "pack/core/scene_bake.h"
#include "platform/display/clip_library.h"
#include "platform/display/stage.h"
#include "platform/render/cairo_image.h"
#include "platform/render/image_codec.h"
#include "platform/render/image_difference.h"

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

// A glitter marker stands for its sparkle, a sprite of a rest state and a
// pulse of twinkles drawn with the kit's glint, and the marker clip the game
// gives its kind; marker zomN names its sparkle gliterN.
TEST_F(PackToolTest, AGlitterMarkerBakesItsSparkleAndItsMarkerClip) {
  write(
      "kit/materials.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg"><g id="glint"><circle r="30" fill="#fff"/></g></svg>)");
  write("s/room.svg", scene(R"(<rect width="1920" height="1080" fill="#445"/>
<kit:glitter marker="zom4" x="600" y="400" steps="12"/>)"));
  Kit kit(dir_ / "kit");
  BakeCache cache(dir_ / "cache");
  SceneBaker baker(kit, cache, {});
  const BakedScene baked = baker.bake(dir_ / "s/room.svg", "room", nullptr);
  PackPictures pictures;
  addScene(pictures, baked, baker.settings());
  ASSERT_EQ(baked.sprites.size(), 1u);
  const BakedSprite& sparkle = baked.sprites[0];
  EXPECT_EQ(sparkle.name, "gliter4");
  ASSERT_EQ(sparkle.pictures.size(), 12u);
  EXPECT_EQ(sparkle.pictures[0].state, "rest");
  EXPECT_EQ(sparkle.pictures[11].state, "twinkle12");
  // The pulse swells to its widest halfway and comes back.
  EXPECT_GT(sparkle.pictures[6].width, sparkle.pictures[1].width * 3 / 2);
  EXPECT_LT(sparkle.pictures[11].width, sparkle.pictures[6].width);
  nlohmann::json marker;
  for (const auto& child : pictures.symbols.at("room").at("children")) {
    if (child.value("name", "") == "zom4") marker = child;
  }
  EXPECT_EQ(marker.value("kind", ""), "GlitterMarker") << pictures.symbols.at("room").dump();
  EXPECT_EQ(marker.value("params", nlohmann::json()), nlohmann::json({{"sparkle", "gliter4"}}));
}

TEST_F(PackToolTest, AStatesPictureKeepsTheSpritesPartsOutsideItsStates) {
  // A lamp whose post is drawn in every state, beside the states' flames.
  write("s/room.svg", scene(R"(<rect width="1920" height="1080" fill="#445"/>
<g kit:sprite="lamp" kit:tap="no"><rect x="100" y="100" width="50" height="300" fill="#fff"/><g kit:state="off"><rect x="400" y="100" width="50" height="50" fill="#333"/></g><g kit:state="on"><rect x="400" y="100" width="80" height="80" fill="#fc0"/></g></g>)"));
  Kit kit(dir_ / "kit");
  BakeCache cache(dir_ / "cache");
  SceneBaker baker(kit, cache, {});
  const BakedScene baked = baker.bake(dir_ / "s/room.svg", "room", nullptr);
  ASSERT_EQ(baked.sprites.size(), 1u);
  const double scale = BakeSettings{}.scale();
  for (const BakedPicture& picture : baked.sprites[0].pictures) {
    EXPECT_LE(picture.left, 100 * scale + 1) << picture.state << ": the post is in the picture";
    EXPECT_GE(picture.top + picture.height, 400 * scale - 1) << picture.state;
    EXPECT_GE(picture.left + picture.width, 450 * scale - 1) << picture.state;
  }
}

TEST_F(PackToolTest, StatesThatShowNothingTakeNoTapsAndDrawnStatesTakeTheSharedHit) {
  // A hidden collectable: a state that draws nothing at all, clear and all
  // but invisible states, then the drawn one; and a bare tap area, invisible
  // over the backdrop art it stands for.
  write("s/room.svg",
        scene(R"(<rect kit:sprite="pad" x="1200" y="300" width="200" height="200" fill-opacity="0"/>
<g kit:sprite="key" kit:hit="600 300 300 300">
<g kit:state="gone"/>
<g kit:state="hidden"><rect x="749" y="449" width="2" height="2" fill="#000" fill-opacity="0"/></g>
<g kit:state="faint"><rect x="700" y="400" width="150" height="150" fill="#fff" opacity="0.004"/></g>
<g kit:state="shown"><rect x="700" y="400" width="150" height="150" fill="#fff"/></g></g>)"));
  Kit kit(dir_ / "kit");
  BakeCache cache(dir_ / "cache");
  SceneBaker baker(kit, cache, {});
  auto packed = [&] {
    PackPictures pictures;
    addScene(pictures, baker.bake(dir_ / "s/room.svg", "room", nullptr), baker.settings());
    return pictures;
  };
  PackPictures pictures = packed();
  const nlohmann::json none = {0, 0, 0, 0};
  EXPECT_EQ(pictures.sprites.at("room/key@gone").at("hit"), none);
  EXPECT_EQ(pictures.sprites.at("room/key@hidden").at("hit"), none);
  EXPECT_EQ(pictures.sprites.at("room/key@faint").at("hit"), none);
  const nlohmann::json& shown = pictures.sprites.at("room/key@shown").at("hit");
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_DOUBLE_EQ(shown[2].get<double>(), 200) << "300 px is 200 stage units";
  EXPECT_DOUBLE_EQ(shown[3].get<double>(), 200);
  EXPECT_NE(pictures.sprites.at("room/pad").at("hit"), none) << "a picture without states";
  // A clear picture keeps the box it covers (rounded out to whole pixels).
  const nlohmann::json& pad = pictures.sprites.at("room/pad");
  EXPECT_NEAR(pad.at("ox").get<double>(), -100 / 1.5, 1);
  EXPECT_NEAR(pad.at("oy").get<double>(), -100 / 1.5, 1);
  EXPECT_NEAR(pad.at("width").get<double>(), 200 / 1.5, 2);
  EXPECT_NEAR(pad.at("height").get<double>(), 200 / 1.5, 2);

  // Baked again from cached pictures alone (the scene record gone), blanks stay blank.
  std::vector<std::filesystem::path> records;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_ / "cache")) {
    if (entry.path().extension() == ".json") records.push_back(entry.path());
  }
  ASSERT_FALSE(records.empty());
  for (const auto& record : records) std::filesystem::remove(record);
  EXPECT_EQ(packed().sprites, pictures.sprites);

  // In the game a tap inside the shared hit passes the hidden key and meets the shown one.
  display::ClipLibrary library;
  library.load({{"sprites", pictures.sprites}, {"symbols", pictures.symbols}}, "room");
  display::Stage stage;
  auto& room = static_cast<display::Clip&>(stage.addChild(library.create("room")));
  auto& key = static_cast<display::Clip&>(*room.child("key"));
  constexpr double kInsideHitX = 420, kInsideHitY = 220;  // stage units, inside 400..600
  EXPECT_EQ(stage.hitTest(kInsideHitX, kInsideHitY), nullptr);
  key.gotoAndStop("shown");
  EXPECT_NE(stage.hitTest(kInsideHitX, kInsideHitY), nullptr);
}

TEST_F(PackToolTest, SpritesMarkedTapNoLetTapsThroughToWhatLiesBeneath) {
  // A door that takes taps, under decorations marked kit:tap="no" of every
  // kind an artist draws: a plain shape, a clear navigation marker, a picture
  // with states, a placed prop and a shape a looping clip moves. A latch over
  // the door takes taps of its own, so a tap over a decoration that still
  // lands on the door shows the decoration passed it through.
  write("s/room.svg", scene(R"(<rect width="1920" height="1080" fill="#445"/>
<rect id="door" kit:sprite="door" x="300" y="200" width="1400" height="700" fill="#630"/>
<rect id="latch" kit:sprite="latch" x="300" y="650" width="200" height="200" fill="#aa8"/>
<rect id="ivy" kit:sprite="ivy" kit:tap="no" x="400" y="300" width="200" height="200" fill="#0a0"/>
<g id="hint1" kit:sprite="hint1" kit:tap="no"><rect x="650" y="300" width="200" height="200" fill="#fff" fill-opacity="0"/></g>
<g id="lamp" kit:sprite="lamp" kit:tap="no"><g kit:state="on"><rect x="900" y="300" width="200" height="200" fill="#fc0"/></g><g kit:state="off"><rect x="900" y="300" width="200" height="200" fill="#333"/></g></g>
<kit:prop id="crate" name="box" x="1250" y="500" kit:sprite="" kit:tap="no"/>
<rect id="moth" kit:sprite="moth" kit:tap="no" x="1400" y="300" width="200" height="200" fill="#ddd"/>
<kit:clip name="flutter" steps="6" autoplay="true" loop="true"><kit:key target="moth" step="1" x="0"/><kit:key target="moth" step="6" x="-6" tween="true"/></kit:clip>)"));
  Kit kit(dir_ / "kit");
  BakeCache cache(dir_ / "cache");
  SceneBaker baker(kit, cache, {});
  PackPictures pictures;
  addScene(pictures, baker.bake(dir_ / "s/room.svg", "room", nullptr), baker.settings());
  display::ClipLibrary library;
  library.load({{"sprites", pictures.sprites}, {"symbols", pictures.symbols}}, "room");
  display::Stage stage;
  auto& room = stage.addChild(library.create("room"));
  const display::Node* door = room.child("door");
  ASSERT_NE(door, nullptr);

  struct Case {
    const char* over;
    double x, y;  // the middle of what is tapped, in scene pixels
  };
  const std::vector<Case> through = {
      {"ivy", 500, 400},    {"hint1", 750, 400}, {"lamp", 1000, 400},
      {"crate", 1250, 425}, {"moth", 1500, 400},
  };
  for (const Case& c : through) {
    const display::Node* hit = stage.hitTest(c.x / kPixelsPerUnit, c.y / kPixelsPerUnit);
    EXPECT_TRUE(hit != nullptr && door->contains(*hit))
        << "a tap on " << c.over << " reaches " << (hit != nullptr ? hit->name() : "nothing");
  }
  const display::Node* latch = stage.hitTest(400 / kPixelsPerUnit, 750 / kPixelsPerUnit);
  EXPECT_TRUE(latch != nullptr && room.child("latch")->contains(*latch))
      << "a tappable sprite over the door still takes its taps";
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
      {"<rect width=\"9\" height=\"9\" kit:sprite=\"door\" kit:tap=\"no\"/>\n"
       "<kit:clip name=\"door\"><kit:key target=\"door\" step=\"1\" x=\"1\"/></kit:clip>",
       3, "kit:clip", "name of a sprite"},
      {"<rect width=\"9\" height=\"9\" kit:sprite=\"a\" kit:tap=\"no\"/>\n"
       "<kit:clip name=\"p\" kit:group=\"g\"><kit:key target=\"a\" step=\"1\"/></kit:clip>\n"
       "<kit:clip name=\"q\" kit:group=\"h\"><kit:key target=\"a\" step=\"1\"/></kit:clip>",
       4, "kit:clip", "one group has one name"},
      {"<g kit:sprite=\"ghost\" kit:tap=\"no\"><g kit:state=\"a\"/><g kit:state=\"b\"/></g>", 2,
       "g", "draws nothing"},
      {"\n<kit:glitter marker=\"zom1\" sparkle=\"gliter1\" x=\"40\"/>", 3, "kit:glitter",
       "'x' and 'y'"},
      // What a marker stands for is reported at the marker's own line.
      {"<defs><g id=\"glint\"><circle r=\"9\" fill=\"#fff\"/></g></defs>\n"
       "<kit:glitter marker=\"zom1\" sparkle=\"zom1\" x=\"40\" y=\"40\"/>",
       3, "kit:clip", "name of a sprite"},
  };
  Kit kit(dir_ / "kit");
  BakeCache cache(dir_ / "cache");
  SceneBaker baker(kit, cache, {});
  for (const Case& c : cases) {
    write("s/bad.svg", scene(c.body));
    try {
      baker.outline(dir_ / "s/bad.svg", "bad");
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

// The game draws a clip group where its first sprite stands, so a box's front
// written between its lid and its drum would cover the drum: the check names
// the drum, unless the front joins the group or overlaps nothing of it. A
// navigation marker draws nothing and may stand anywhere.
TEST_F(PackToolTest, ASpriteTheGameWouldDrawInAnotherOrderIsNamed) {
  const std::string lid =
      R"(<rect x="100" y="100" width="400" height="100" fill="#333" kit:sprite="lid" kit:tap="no"/>)";
  const std::string front =
      R"(<rect x="100" y="200" width="400" height="300" fill="#555" kit:sprite="front" kit:tap="no"/>)";
  const std::string marker =
      R"(<rect x="100" y="200" width="400" height="300" fill-opacity="0" kit:sprite="hint2" kit:tap="no"/>)";
  const std::string drum =
      R"(<rect x="200" y="300" width="100" height="100" fill="#eee" kit:sprite="m1" kit:tap="no"/>)";
  const std::string far =
      R"(<rect x="900" y="300" width="100" height="100" fill="#eee" kit:sprite="m1" kit:tap="no"/>)";
  auto clip = [](const std::string& extra) {
    return R"(<kit:clip name="box" steps="2"><kit:key target="lid" step="1"/><kit:key target="m1" step="1"/>)" +
           extra + "</kit:clip>";
  };
  Kit kit(dir_ / "kit");
  BakeCache cache(dir_ / "cache");
  SceneBaker baker(kit, cache, {});
  write("s/box.svg", scene(lid + "\n" + front + "\n" + drum + "\n" + clip("")));
  try {
    baker.outline(dir_ / "s/box.svg", "box");
    ADD_FAILURE() << "the drum drawn under the front was accepted";
  } catch (const SourceErrors& e) {
    ASSERT_EQ(e.errors().size(), 1u);
    EXPECT_EQ(e.errors().front().line, 4);
    EXPECT_NE(e.errors().front().message().find("'m1' is written over 'front'"), std::string::npos)
        << e.errors().front().message();
  }
  for (const std::string& body : {fmt::format("{}\n{}\n{}\n{}", lid, front, drum,
                                              clip(R"(<kit:key target="front" step="1"/>)")),
                                  fmt::format("{}\n{}\n{}\n{}", lid, marker, drum, clip("")),
                                  fmt::format("{}\n{}\n{}\n{}", lid, front, far, clip(""))}) {
    write("s/box.svg", scene(body));
    EXPECT_NO_THROW(baker.outline(dir_ / "s/box.svg", "box")) << body;
  }
}

// Clips sharing a sprite (door through "open" and "slam") form one group with
// a segment per clip; a clip on other sprites is a group of its own that plays
// at the same time; unanimated sprites stay on the scene. The result must load
// in the game's own parser.
TEST_F(PackToolTest, ClipsBecomeGroupsOfSegmentsThatTheGameLoadsAndPlays) {
  write("s/room.svg", scene(R"(<rect width="1920" height="1080" fill="#445"/>
<rect x="100" y="100" width="30" height="30" fill="#fff" kit:sprite="crate" kit:tap="no"/>
<rect x="300" y="100" width="30" height="30" fill="#fff" kit:sprite="door" kit:tap="no" kit:pivot="300 100"/>
<rect x="500" y="100" width="30" height="30" fill="#fff" kit:sprite="flame" kit:tap="no"/>
<rect x="700" y="100" width="30" height="30" fill="#fff" kit:sprite="lid" kit:tap="no" kit:pivot="700 100"/>
<kit:clip name="open" steps="4"><kit:label name="opened" step="4"/>
  <kit:key target="door" step="4" x="30" tween="true"/></kit:clip>
<kit:clip name="flicker" steps="3" loop="true" kit:group="lamp"><kit:key target="flame" step="2" alpha=".5"/></kit:clip>
<kit:clip name="slam" steps="3"><kit:key target="lid" step="3" y="15"/><kit:key target="door" step="1" alpha=".5"/></kit:clip>)"));
  Kit kit(dir_ / "kit");
  BakeCache cache(dir_ / "cache");
  SceneBaker baker(kit, cache, {});
  PackPictures pictures;
  addScene(pictures, baker.bake(dir_ / "s/room.svg", "room", nullptr), baker.settings());

  const auto& open = pictures.symbols.at("room/open");
  EXPECT_EQ(open.at("steps"), 8);
  EXPECT_EQ(open.at("labels"),
            nlohmann::json({{"rest", 1}, {"open", 2}, {"opened", 5}, {"slam", 6}}));
  EXPECT_EQ(open.at("segments"), nlohmann::json::parse(R"([
              {"name": "open", "from": 2, "to": 5, "loop": false, "autoplay": false},
              {"name": "slam", "from": 6, "to": 8, "loop": false, "autoplay": false}])"));

  display::ClipLibrary library;
  library.load({{"sprites", pictures.sprites}, {"symbols", pictures.symbols}}, "room");
  display::Stage stage;
  auto& room = static_cast<display::Clip&>(stage.addChild(library.create("room")));
  std::vector<std::string> order;
  for (std::size_t i = 0; i < room.childCount(); ++i) order.push_back(room.childAt(i)->name());
  EXPECT_EQ(order, (std::vector<std::string>{"backdrop", "crate", "open", "lamp"}));
  auto& doors = static_cast<display::Clip&>(*room.child("open"));
  auto& lamp = static_cast<display::Clip&>(*room.child("lamp"));
  EXPECT_FALSE(doors.isPlaying());
  EXPECT_TRUE(lamp.isPlaying()) << "looping clips play by themselves";

  // Positions are in stage units: the door's pivot is 300 px = 200 units.
  doors.gotoAndPlay("open");
  for (int i = 0; i < 6; ++i) stage.tickClips();
  EXPECT_EQ(doors.currentStep(), 5) << "stops at the end of its segment";
  EXPECT_DOUBLE_EQ(doors.child("door")->x(), 220);
  EXPECT_EQ(lamp.currentStep(), 2) << "played on meanwhile, looping within its segment";
  doors.gotoAndStop("slam");
  EXPECT_DOUBLE_EQ(doors.child("door")->x(), 200) << "each segment starts from rest";
  EXPECT_DOUBLE_EQ(doors.child("door")->alpha(), 0.5);
  doors.gotoAndStop(8);
  EXPECT_DOUBLE_EQ(doors.child("lid")->y(), 100.0 / 1.5 + 10);
}

TEST_F(PackToolTest, CheckRejectsSmallTapTargetsButAllowsDenseCellsAndDecoration) {
  Kit kit(dir_ / "kit");
  BakeCache cache(dir_ / "cache");
  SceneBaker baker(kit, cache, {});
  // 60 px = 40 stage units; 90 px = 60 units.
  write("s/small.svg", scene("\n<rect x=\"100\" y=\"100\" width=\"60\" height=\"60\" fill=\"#fff\" "
                             "kit:sprite=\"dot\"/>"));
  try {
    baker.outline(dir_ / "s/small.svg", "small");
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
  EXPECT_NO_THROW(baker.outline(dir_ / "s/ok.svg", "ok"));
}

TEST_F(PackToolTest, AScenePatternTakesItsFolderInNaturalOrder) {
  for (const char* file : {"s/zoom10.svg", "s/zoom2.svg", "s/main1.svg", "s/notes.txt"}) {
    write(file, scene(""));
  }
  write("p.yaml", "kind: ui\nnumber: 0\nversion: 1\nkit: kit\nscenes: [s/*.svg]\n");
  std::vector<std::string> names;
  for (const auto& entry : readPackDescription(dir_ / "p.yaml").scenes) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"main1", "zoom2", "zoom10"}));

  write("q.yaml", "kind: ui\nnumber: 0\nversion: 1\nkit: kit\nscenes: [none/*.svg]\n");
  EXPECT_THROW(readPackDescription(dir_ / "q.yaml"), SourceErrors);
}

// A level's description takes what every level holds from the defaults it
// names, read from its own folder, and adds its own entries after theirs; a
// data pattern takes its files in one order on every machine. What is wrong
// in the defaults is reported in the defaults.
TEST_F(PackToolTest, ADescriptionAddsItsOwnEntriesToItsDefaults) {
  for (const char* file :
       {"l/one/s/main1.svg", "l/one/t/sv.po", "l/one/t/en.po", "l/one/fx.yaml", "l/one/m.abc"}) {
    write(file, scene(""));
  }
  write("l/defaults.yaml",
        "kind: level\nkit: ../../kit\nscenes: [s/*.svg]\nsounds: [{source: fx.yaml}]\n"
        "data: [t/*.po]\n");
  write("l/one/pack.yaml",
        "defaults: ../defaults.yaml\nnumber: 4\nversion: 2\nsounds: [{source: m.abc}]\n");
  const PackDescription d = readPackDescription(dir_ / "l/one/pack.yaml");
  EXPECT_EQ(d.kind, "level");
  EXPECT_EQ(d.number, 4u);
  EXPECT_EQ(d.kit, dir_ / "l/one/../../kit");
  ASSERT_EQ(d.scenes.size(), 1u);
  EXPECT_EQ(d.scenes[0].name, "main1");
  std::vector<std::string> sounds, data;
  for (const SoundEntry& s : d.sounds) sounds.push_back(s.name);
  for (const DataEntry& e : d.data) data.push_back(e.file.filename().string());
  EXPECT_EQ(sounds, (std::vector<std::string>{"fx", "m"}));
  EXPECT_EQ(data, (std::vector<std::string>{"en.po", "sv.po"}));

  write("l/defaults.yaml", "kind: level\nkit: ../../kit\n\ndata: [t/*.txt]\n");
  try {
    readPackDescription(dir_ / "l/one/pack.yaml");
    ADD_FAILURE() << "accepted a pattern that matches nothing";
  } catch (const SourceErrors& e) {
    ASSERT_EQ(e.errors().size(), 1u);
    EXPECT_EQ(e.errors()[0].file, dir_ / "l/one/../defaults.yaml");
    EXPECT_EQ(e.errors()[0].line, 4);
  }
  write("l/one/pack.yaml", "number: 4\nversion: 2\ndefaults: ../none.yaml\n");
  try {
    readPackDescription(dir_ / "l/one/pack.yaml");
    ADD_FAILURE() << "accepted defaults that are not there";
  } catch (const SourceErrors& e) {
    ASSERT_EQ(e.errors().size(), 1u);
    EXPECT_EQ(e.errors()[0].file, dir_ / "l/one/pack.yaml");
    EXPECT_EQ(e.errors()[0].line, 3);
  }
}

TEST_F(PackToolTest, CacheSkipsUnchangedWorkAndRebakesAChangedPropsUsers) {
  write("p/a.svg", scene(R"(<kit:prop name="box" x="500" y="500"/>)"));
  write("p/b.svg", scene(R"(<rect width="1920" height="1080" fill="#223"/>)"));
  write("p/pack.yaml", "kind: ui\nnumber: 0\nversion: 1\nkit: ../kit\nscenes: [a.svg, b.svg]\n");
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

// A pack's own prop is placed in place of the kit's of its name, and a change
// to it re-bakes the scenes that place it; the same bytes give the same key
// wherever the prop lies, so a prop moved out of the kit re-bakes nothing.
TEST_F(PackToolTest, APacksOwnPropComesBeforeTheKitsAndKeysItsScenes) {
  write("p/a.svg", scene(R"(<kit:prop name="box" x="500" y="500"/>)"));
  BakeCache cache(dir_ / "cache");
  Kit kitOnly(dir_ / "kit");
  const std::string inKit = SceneBaker(kitOnly, cache, {}).sceneKey(dir_ / "p/a.svg", "");

  std::filesystem::create_directories(dir_ / "p/props");
  std::filesystem::copy_file(dir_ / "kit/props/box.svg", dir_ / "p/props/box.svg");
  Kit moved(dir_ / "kit", dir_ / "p/props");
  std::vector<std::string> placing;
  EXPECT_EQ(moved.prop("box", placing)->file, dir_ / "p/props/box.svg");
  EXPECT_EQ(SceneBaker(moved, cache, {}).sceneKey(dir_ / "p/a.svg", ""), inKit);

  write(
      "p/props/box.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg"><rect x="-100" y="-150" width="200" height="150" fill="#20a040"/></svg>)");
  Kit changed(dir_ / "kit", dir_ / "p/props");
  EXPECT_NE(SceneBaker(changed, cache, {}).sceneKey(dir_ / "p/a.svg", ""), inKit);
}

// A material like the kit's: noise and lighting inside a region of the
// shape's own box, so the filter only shows if it is framed right.
constexpr const char* kTexturedMaterials = R"svg(<svg xmlns="http://www.w3.org/2000/svg"><defs>
<filter id="stone" color-interpolation-filters="sRGB" x="0" y="0" width="1" height="1">
  <feTurbulence type="fractalNoise" baseFrequency="0.05" numOctaves="3" seed="3" result="noise"/>
  <feGaussianBlur in="SourceAlpha" stdDeviation="3" result="bevel"/>
  <feComposite in="bevel" in2="noise" operator="arithmetic" k2=".6" k3=".45" result="height"/>
  <feDiffuseLighting in="height" surfaceScale="10"><feDistantLight azimuth="225" elevation="50"/></feDiffuseLighting>
  <feComposite in2="SourceGraphic" operator="arithmetic" k1="1.1"/>
  <feComposite in2="SourceAlpha" operator="in"/>
</filter></defs></svg>)svg";

render::Image decodedPicture(const BakeCache& cache, const BakedPicture& p) {
  auto bytes = cache.get(p.object, "webp");
  EXPECT_TRUE(bytes) << p.object;
  if (!bytes) return {};
  const std::string& webp = *bytes;
  auto decoded = render::decodeWebp(
      std::span(reinterpret_cast<const std::uint8_t*>(webp.data()), webp.size()), p.object);
  EXPECT_TRUE(decoded.ok()) << decoded.error;
  return decoded.image;
}

// Mean absolute difference per channel (0..255) of two equal-sized images
// over the rectangle of `p`.
double regionDifference(const render::Image& a, const render::Image& b, const BakedPicture& p) {
  double sum = 0;
  long count = 0;
  for (int y = std::max(0, p.top); y < std::min(a.height, p.top + p.height); ++y) {
    for (int x = std::max(0, p.left); x < std::min(a.width, p.left + p.width); ++x) {
      const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) +
                       static_cast<std::size_t>(x)) *
                      4;
      for (std::size_t c = 0; c < 4; ++c) sum += std::abs(a.pixels[at + c] - b.pixels[at + c]);
      count += 4;
    }
  }
  return count ? sum / static_cast<double>(count) : 0;
}

// A cut-out sprite laid over the baked backdrop at its offset must look like
// the scene drawn whole: filtered shapes (also inside transformed groups),
// gradient fills and strokes, lit where they stand.
TEST_F(PackToolTest, CutOutSpritesLaidOverTheBackdropMatchTheWholeScene) {
  write("kit/materials.svg", kTexturedMaterials);
  write("s/room.svg", scene(R"svg(<defs><linearGradient id="shine" x1="0" x2="1">
  <stop offset="0" stop-color="#f0d060"/><stop offset="1" stop-color="#603010"/></linearGradient></defs>
<rect width="1920" height="1080" fill="#3a3a44"/>
<g id="slab" kit:sprite="slab" kit:tap="no"><g transform="translate(1200 500) rotate(8) scale(1.3)">
  <rect x="0" y="0" width="260" height="180" fill="#8a8070" filter="url(#stone)"/>
  <path d="M20 160 L240 20" stroke="#201810" stroke-width="5"/></g></g>
<g id="coin" kit:sprite="coin" kit:tap="no"><g kit:state="bright">
  <circle cx="420" cy="700" r="120" fill="url(#shine)"/>
  <circle cx="420" cy="700" r="120" fill="none" stroke="#c09030" stroke-width="14"/></g>
  <g kit:state="dull"><circle cx="420" cy="700" r="100" fill="#555"/></g></g>
<path id="crack" kit:sprite="crack" kit:tap="no" d="M700 200 C800 260 760 380 900 420" fill="none"
  stroke="#e0e0f0" stroke-width="9" stroke-linecap="round"/>
<kit:light ambient="#506080" vignette="0.4"><kit:pool cx="800" cy="500" r="700" color="#ffc080" strength="0.8"/></kit:light>)svg"));
  Kit kit(dir_ / "kit");
  BakeCache cache(dir_ / "cache");
  const BakeSettings settings{960, 540};
  SceneBaker baker(kit, cache, settings);
  const BakedScene baked = baker.bake(dir_ / "s/room.svg", "room", nullptr);
  ASSERT_TRUE(baked.backdrop);
  ASSERT_EQ(baked.sprites.size(), 3u);

  const render::Image whole = previewScene(dir_ / "s/room.svg", kit, settings, {});
  render::Image laid = decodedPicture(cache, *baked.backdrop);
  ASSERT_EQ(laid.width, whole.width);
  ASSERT_EQ(laid.height, whole.height);
  {
    render::CairoSurfacePtr target = render::surfaceFromImage(laid);
    render::CairoContextPtr cr(cairo_create(target.get()));
    for (const BakedSprite& s : baked.sprites) {
      const render::Image picture = decodedPicture(cache, s.pictures.front());
      render::CairoSurfacePtr sprite = render::surfaceFromImage(picture);
      cairo_set_source_surface(cr.get(), sprite.get(), s.pictures.front().left,
                               s.pictures.front().top);
      cairo_paint(cr.get());
    }
    cairo_surface_flush(target.get());
    laid = render::imageFromSurface(target.get());
  }
  // Lossy WebP and edge antialiasing stay well under this; a missing
  // material, gradient or stroke costs several times more.
  constexpr double kMaxMeanDifference = 2.0;
  const render::Image backdrop = decodedPicture(cache, *baked.backdrop);
  for (const BakedSprite& s : baked.sprites) {
    const BakedPicture& p = s.pictures.front();
    EXPECT_LT(regionDifference(laid, whole, p), kMaxMeanDifference) << s.name;
    EXPECT_GT(regionDifference(backdrop, whole, p), 2 * kMaxMeanDifference)
        << s.name << " must be cut out of the backdrop";
  }
}

// Filtered shapes are measured without running their filters and drawn
// framed to their own reach; both must agree with librsvg drawing the
// document in one pass: under rotated and scaled groups, inside a group
// with opacity, between unfiltered shapes that overlap them, and at the
// edge of the view. A stroked line is measured by its stroke, also turned.
TEST(FilteredShapes, MeasureToTheirReachAndDrawAsInOnePass) {
  std::string materials = kTexturedMaterials;
  const std::string filter = materials.substr(
      materials.find("<filter"), materials.find("</defs>") - materials.find("<filter"));
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"100 50 960 540\"><defs>" + filter +
      R"svg(<filter id="blur" x="-.5" y="-.5" width="2" height="2"><feGaussianBlur stdDeviation="6"/></filter></defs>
<rect x="100" y="50" width="960" height="540" fill="#304050"/>
<rect id="plain" x="520" y="260" width="100" height="60" fill="#a08060" filter="url(#stone)"/>
<g transform="translate(300 200) rotate(20) scale(1.4 0.8)"><g opacity=".6">
  <rect id="turned" x="-40" y="-30" width="120" height="70" fill="#70a050" filter="url(#stone)"/></g></g>
<circle cx="330" cy="230" r="30" fill="#e0e0e0"/>
<ellipse id="soft" cx="800" cy="400" rx="60" ry="20" fill="#000" filter="url(#blur)"/>
<rect x="1000" y="500" width="200" height="200" fill="#c04040" filter="url(#stone)"/>
<g transform="rotate(-75 700 400)"><g stroke="#2a2e34" stroke-width="9" filter="url(#stone)">
  <path id="spoke" d="M700 400L758 400"/></g></g></svg>)svg";

  const SvgLayout layout(svg);
  auto plain = layout.inkBox("plain");
  ASSERT_TRUE(plain);
  EXPECT_NEAR(plain->x, 520, 1);
  EXPECT_NEAR(plain->w, 100, 2) << "the region of the shape's own box, not from the origin";
  auto soft = layout.inkBox("soft");
  auto softShape = layout.drawnBox("soft");
  ASSERT_TRUE(soft && softShape);
  EXPECT_NEAR(softShape->w, 120, 1);
  EXPECT_NEAR(soft->w, 240, 2) << "a blur reaches half its box further each way";
  // A stroked line turned with its group, from (700 400) up to (715 344):
  // measured round it, with the stroke's margin, not out to the origin.
  auto spoke = layout.drawnBox("spoke");
  ASSERT_TRUE(spoke);
  EXPECT_LE(spoke->x, 695);
  EXPECT_LE(spoke->y, 343);
  EXPECT_GE(spoke->x + spoke->w, 720);
  EXPECT_GE(spoke->y + spoke->h, 401);
  EXPECT_GT(spoke->x, 660);
  EXPECT_GT(spoke->y, 320);
  EXPECT_LT(spoke->x + spoke->w, 760);
  EXPECT_LT(spoke->y + spoke->h, 420);

  const render::Image direct = rasteriseDirect(svg, 480, 270);
  const render::Image framed = rasterise(svg, 480, 270, 3);
  auto difference = render::meanDifference(direct, framed);
  ASSERT_TRUE(difference);
  EXPECT_LT(*difference, 0.05);
  // The turned shape's own pixels, where a wrong transform or a doubled opacity shows.
  EXPECT_LT(regionDifference(direct, framed, {"", "", 65, 50, 95, 75}), 0.2);
}

}  // namespace
}  // namespace pelverine::pack
