/*
 * Feeds pack JSON to a ClipLibrary and checks the definitions that come out, the defaults filled
 * in, the faults reported, and how packs loaded in turn share and replace names. Each pack is
 * loaded under a name, which shows up in fault messages and later selects its list of symbols.
 * Fault cases go through errorOf, which turns the exception into a string that can be searched.
 * The last test checks the colour parser without a library.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/display/clip_library.h"

namespace pelverine::display {
namespace {

// An empty result means the load succeeded. Only ClipFormatError is caught, so any other exception
// fails the test that called it. The pack name is fixed to "lvl", and the messages expected below
// and the later check of names("lvl") rely on that.
std::string errorOf(ClipLibrary& library, const std::string& json) {
  try {
    library.loadText(json, "lvl");
  } catch (const ClipFormatError& error) {
    return error.what();
  }
  return "";
}

TEST(ClipFormatTest, ReadsSpritesSymbolsAndChildDefaults) {
  ClipLibrary library;
  library.loadText(R"({ "format": 1, "sounds": {},
    "sprites": { "a": { "file": "a.webp", "ox": -5, "oy": -6, "width": 10, "height": 12 },
                 "b": { "file": "b.webp", "width": 4, "height": 4, "hit": [1, 1, 2, 2] } },
    "symbols": { "s": { "steps": 5, "children": [
      { "name": "t", "text": { "string": "Hi", "box": [100, 40], "color": "#ff000080",
                               "align": "end", "bold": true } },
      { "name": "r", "rect": [0, 0, 5, 5], "color": "#00ff00", "kind": "Panel",
        "params": [1, 2] } ] } } })",
                   "lvl");
  const SpriteInfo* a = library.sprite("a");
  ASSERT_NE(a, nullptr);
  // Sprite a has no "hit", so its offsets and size give the rectangle -5, -6, 10, 12. Sprite b
  // brings its own, 2 wide inside a picture 4 wide.
  EXPECT_EQ(a->hit.x, -5);
  EXPECT_EQ(a->hit.height, 12) << "hit defaults to the picture's bounds";
  EXPECT_EQ(library.sprite("b")->hit.width, 2);

  const ClipDef* s = library.symbol("s");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->children.size(), 2u);
  const ChildDef& t = s->children[0];
  EXPECT_EQ(t.content, ChildDef::Content::Text);
  // The child gives neither "from" nor "to", so it gets steps 1..5 of the 5-step symbol.
  EXPECT_EQ(t.from, 1);
  EXPECT_EQ(t.to, 5) << "spans default to the whole clip";
  EXPECT_EQ(t.text.style.align, text::Align::End);
  EXPECT_TRUE(t.text.style.bold);
  EXPECT_FLOAT_EQ(t.text.style.color.r, 1.0f);
  // The last two digits of "#ff000080" are the alpha: hex 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(t.text.style.color.a, 128.0 / 255.0, 1e-6);
  EXPECT_EQ(s->children[1].kind, "Panel");
  EXPECT_EQ(s->children[1].params, nlohmann::json::array({1, 2}));
  EXPECT_FLOAT_EQ(s->children[1].rect.color.g, 1.0f);
}

TEST(ClipFormatTest, FaultsNameThePlaceAndLeaveTheLibraryAsItWas) {
  struct Case {
    const char* json;
    const char* message;  // a part of the expected message
  };
  // Positions in the messages count from 1, and an unnamed child is shown by number alone, as in
  // "child #2". Some rows name a symbol or sprite that stands further down in the same pack; they
  // expect a complaint about its use, not about an unknown name, so references must be resolved
  // only after the whole pack is read.
  const Case cases[] = {
      {R"({ "symbols": { "m": { "steps": 0 } } })", "pack lvl, symbol m: 'steps' is 0, outside"},
      {R"({ "symbols": { "m": { "steps": 2, "labels": { "x": 3 } } } })", "'labels.x' is 3"},
      {R"({ "symbols": { "m": { "steps": 24, "children": [ { "name": "zoom3",
           "keys": [ { "step": 1 }, { "step": 30 } ] } ] } } })",
       "symbol m, child 'zoom3' (#1), key #2: 'step' is 30, outside 1..24"},
      {R"({ "symbols": { "m": { "steps": 4, "children": [ {},
           { "keys": [ { "step": 2 }, { "step": 2 } ] } ] } } })",
       "child #2, key #2: step 2 does not come after step 2"},
      {R"({ "symbols": { "m": { "children": [ { "name": "c", "aplha": 1 } ] } } })",
       "child 'c' (#1): unknown field 'aplha'"},
      {R"({ "symbols": { "m": { "children": [ { "sprite": "a", "symbol": "b" } ] } } })",
       "more than one of"},
      {R"({ "symbols": { "m": { "children": [ { "keys": [ { "step": 1, "alpha": 2 } ] } ] } } })",
       "'alpha' must be in 0..1"},
      {R"({ "symbols": { "m": { "children": [ { "keys": [ { "step": 1, "x": "left" } ] } ] } } })",
       "'x' must be a number"},
      {R"({ "symbols": { "m": { "steps": 3, "children": [ { "from": 3, "to": 2 } ] } } })",
       "'from' 3 is after 'to' 2"},
      {R"({ "symbols": { "m": { "children": [ { "name": "t", "text": { "string": "x" } } ] } } })",
       "child 't' (#1), text: 'box' is missing"},
      {R"({ "symbols": { "m": { "children": [ { "rect": [0, 0, 1, 1], "color": "red" } ] } } })",
       "'color' must be"},
      {R"({ "sprites": { "p": { "file": "p.webp", "width": 0, "height": 3 } } })",
       "sprite p: 'width' must be above 0"},
      {R"({ "symbols": { "m": { "children": [ { "name": "c", "sprite": "nope" } ] } } })",
       "symbol m, child 'c' (#1): unknown sprite 'nope'"},
      {R"({ "symbols": { "m": { "children": [ { "name": "c", "symbol": "nope" } ] } } })",
       "unknown symbol 'nope'"},
      {R"({ "symbols": { "m": { "children": [ { "symbol": "n", "keys": [ { "step": 1, "show": 3 } ] } ] },
                         "n": { "steps": 2 } } })",
       "'show' is 3 but n has 2 steps"},
      {R"({ "symbols": { "m": { "children": [ { "sprite": "s", "keys": [ { "step": 1, "show": 1 } ] } ] } },
           "sprites": { "s": { "file": "s.webp", "width": 1, "height": 1 } } })",
       "'show' is only for symbol children"},
      {R"({ "symbols": { "m": { "children": [ { "symbol": "n" } ] },
                         "n": { "children": [ { "symbol": "m" } ] } } })",
       "contains itself (m > n > m)"},
      {R"({ "symbols": { "m": { "steps": 9, "segments": [ { "name": "a", "from": 2, "to": 12 } ] } } })",
       "symbol m, segment #1: 'to' is 12, outside 2..9"},
      {R"({ "symbols": { "m": { "steps": 9, "segments": [ { "name": "a", "from": 2, "to": 5 },
           { "name": "b", "from": 5, "to": 9, "lop": true } ] } } })",
       "segment #2: unknown field 'lop'"},
      {R"({ "symbols": { "m": { "steps": 9, "segments": [ { "name": "a", "from": 2, "to": 5 },
           { "name": "b", "from": 5, "to": 9 } ] } } })",
       "segment #2: steps 5..9 overlap segment 'a' (2..5)"},
      {R"({ "symbols": [] })", "'symbols' must be an object"},
      {R"({ "symbols": { "m": )", "pack lvl: pack.json is not valid JSON"},
  };
  for (const Case& c : cases) {
    ClipLibrary library;
    // Most rows define m again, and none gives it 7 steps. If a faulty pack were taken over in
    // part before the error was raised, the step count checked below would differ.
    library.loadText(R"({ "symbols": { "m": { "steps": 7 } } })", "base");
    const std::string message = errorOf(library, c.json);
    // A pack that is wrongly accepted fails here too: errorOf then returns an empty string, in
    // which no expected text is found.
    EXPECT_NE(message.find(c.message), std::string::npos)
        << "got: " << message << "\nwanted: " << c.message;
    ASSERT_NE(library.symbol("m"), nullptr);
    EXPECT_EQ(library.symbol("m")->steps, 7) << "a faulty pack changes nothing: " << c.json;
  }
}

TEST(ClipFormatTest, SymbolsMayUseThoseOfPacksLoadedEarlierAndLiveClipsKeepTheirs) {
  ClipLibrary library;
  library.loadText(R"({ "symbols": { "common/button": { "steps": 2 } } })", "common");
  library.loadText(
      R"({ "symbols": { "room": { "children": [ { "name": "b", "symbol": "common/button" } ] } } })",
      "lvl");
  auto room = library.create("room");
  ASSERT_TRUE(room);
  // The room already holds a button built from the 2-step definition. Replacing the definition
  // must not reach into that living clip, so the child still reports 2 steps, not 5.
  library.loadText(R"({ "symbols": { "common/button": { "steps": 5 } } })", "common2");
  EXPECT_EQ(static_cast<Clip*>(room->child("b"))->totalSteps(), 2);
  // An unknown name gives a null pointer, not an exception, so callers have to check the result.
  EXPECT_EQ(library.create("missing"), nullptr);
}

TEST(ClipFormatTest, EachPackListsTheSymbolsItLastDefined) {
  ClipLibrary library;
  // Collects the names in the order the library lists them, which the expectations treat as
  // sorted: pack one defines b before a, yet a comes first.
  const auto names = [&library](std::string_view pack) {
    std::vector<std::string> found;
    for (const ClipDef* def : library.packSymbols(pack)) found.push_back(def->name);
    return found;
  };
  library.loadText(R"({ "symbols": { "b": {}, "a": {}, "shared": {} } })", "one");
  // Defining "shared" again moves it from pack one to pack two, since a symbol belongs to the pack
  // that defined it last.
  library.loadText(R"({ "symbols": { "shared": { "steps": 3 }, "c": {} } })", "two");
  EXPECT_EQ(names("one"), (std::vector<std::string>{"a", "b"})) << "'shared' moved to two";
  EXPECT_EQ(names("two"), (std::vector<std::string>{"c", "shared"}));
  // Index 1 is "shared", because c sorts before it. Its 3 steps show that the list points to the
  // newer definition.
  EXPECT_EQ(library.packSymbols("two")[1]->steps, 3);

  EXPECT_FALSE(errorOf(library, R"({ "symbols": { "d": { "steps": 0 } } })").empty());
  EXPECT_TRUE(names("lvl").empty()) << "a faulty pack is not listed";
  // Loading "one" again drops a and b from its list, leaving only d. "shared" stays with pack two,
  // which the reload does not touch.
  library.loadText(R"({ "symbols": { "d": {} } })", "one");
  EXPECT_EQ(names("one"), (std::vector<std::string>{"d"})) << "a pack loaded again is listed anew";
  EXPECT_EQ(names("two"), (std::vector<std::string>{"c", "shared"}));
}

TEST(ClipFormatTest, ParsesColours) {
  // Three ways to be refused: no leading #, five digits, and letters that are not hex digits.
  EXPECT_FALSE(parseColor("ffffff"));
  EXPECT_FALSE(parseColor("#fffff"));
  EXPECT_FALSE(parseColor("#gg0000"));
  const auto c = parseColor("#3366ccff");
  ASSERT_TRUE(c);
  // Hex 33 is 51 and 51 / 255 is 0.2; hex cc is 204 and 204 / 255 is 0.8.
  EXPECT_FLOAT_EQ(c->r, 0.2f);
  EXPECT_FLOAT_EQ(c->b, 0.8f);
  EXPECT_FLOAT_EQ(c->a, 1.0f);
}

}  // namespace
}  // namespace pelverine::display
