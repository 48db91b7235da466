/*
 * Turns a scene's SVG text into a Scene: a drawing with its props and markers expanded, plus the
 * light, clips, backdrop and sprites read out of it. Directions are read and removed before
 * expansion, while sprites are read after it, when every node is in place; only then can clip keys
 * be checked against them. Mistakes gather in the shared ExpandContext and are thrown together
 * once all checks have run, so a Scene that is returned has none recorded. A lighter path lists
 * only the files a scene depends on.
 */
#include "pack/core/scene.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <regex>
#include <sstream>

#include "pack/core/clip_groups.h"
#include "pack/core/expand.h"
#include "pack/core/files.h"
#include "pack/core/kit.h"

namespace pelverine::pack {

namespace {

// Carries a sprite's source line through expansion, which makes new nodes.

std::optional<double> parseNumber(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be used up, so "12px" is refused, and so are inf and nan, which from_chars
  // accepts. A leading plus sign is refused too.
  if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::vector<double>> parseNumbers(const std::string& s, std::size_t count) {
  std::istringstream in(s);
  std::vector<double> values;
  std::string word;
  // Words are split at blanks only: "0 0 10 20" gives four numbers, but "0,0" is one word and
  // fails. The count must match exactly, so callers may index the result without checking its
  // size.
  while (in >> word) {
    auto v = parseNumber(word);
    if (!v) return std::nullopt;
    values.push_back(*v);
  }
  if (values.size() != count) return std::nullopt;
  return values;
}

// Reads the kit's own elements and attributes into the Scene. The methods record a mistake and
// carry on with a fallback value, so one load can report several. Call readDirections before the
// drawing is expanded, then sprites, then checkKeys.
class SceneReader {
 public:
  SceneReader(ExpandContext& ctx, Scene& scene) : ctx_(ctx), scene_(scene) {}

  // The fallback serves both a missing and an unreadable attribute, but only the unreadable one is
  // an error. Without a fallback the result stays empty, which lets a clip key tell "not given"
  // from 0.
  std::optional<double> number(pugi::xml_node node, const char* name,
                               std::optional<double> fallback = {}) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    auto v = parseNumber(a.value());
    if (!v) ctx_.fail(node, fmt::format("{}=\"{}\" is not a number", name, a.value()));
    return v ? v : fallback;
  }

  std::optional<bool> boolean(pugi::xml_node node, const char* name) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return std::nullopt;
    const std::string_view v = a.value();
    if (v == "true") return true;
    if (v == "false") return false;
    ctx_.fail(node, fmt::format("{}=\"{}\" must be true or false", name, v));
    return std::nullopt;
  }

  Colour colour(pugi::xml_node node, const char* name, Colour fallback) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    auto c = parseColour(a.value());
    if (!c) ctx_.fail(node, fmt::format("{}=\"{}\" is not a colour like #405070", name, a.value()));
    return c.value_or(fallback);
  }

  LightSpot spot(pugi::xml_node node) {
    LightSpot s;
    for (const char* required : {"cx", "cy", "r"}) {
      if (!node.attribute(required)) ctx_.fail(node, fmt::format("needs {}", required));
    }
    s.cx = number(node, "cx", 0).value_or(0);
    s.cy = number(node, "cy", 0).value_or(0);
    // A missing r was reported above; falling back to 1 keeps it from also failing the range check
    // below.
    s.r = number(node, "r", 1).value_or(1);
    if (s.r <= 0) ctx_.fail(node, "r must be above 0");
    s.colour = colour(node, "color", {1, 0.8, 0.55});
    s.strength = number(node, "strength", 1).value_or(1);
    if (s.strength < 0 || s.strength > 1) ctx_.fail(node, "strength must be between 0 and 1");
    return s;
  }

  void light(pugi::xml_node node) {
    // A second light still gets read, so mistakes inside it are reported as well; the recorded
    // error keeps the scene from being returned.
    if (scene_.light) ctx_.fail(node, "a scene has one <kit:light>");
    SceneLight l;
    l.ambient = colour(node, "ambient", {1, 1, 1});
    l.vignette = number(node, "vignette", 0.5).value_or(0.5);
    if (l.vignette < 0 || l.vignette > 1) ctx_.fail(node, "vignette must be between 0 and 1");
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      if (child.name() == ctx_.kitName("pool")) {
        l.pools.push_back(spot(child));
      } else if (child.name() == ctx_.kitName("glow")) {
        l.glows.push_back(spot(child));
      } else {
        ctx_.fail(child, "only <kit:pool> and <kit:glow> belong in <kit:light>");
      }
    }
    scene_.light = l;
  }

  void clip(pugi::xml_node node) {
    SceneClip c;
    c.line = ctx_.lineOf(node);
    c.name = node.attribute("name").value();
    if (c.name.empty()) ctx_.fail(node, "needs name=\"...\"");
    // The cast drops any fraction, so 2.5 counts as 2 steps, and 0.5 becomes 0 and is refused.
    c.steps = static_cast<int>(number(node, "steps", 1).value_or(1));
    if (c.steps < 1) ctx_.fail(node, "steps must be 1 or more");
    c.loop = boolean(node, "loop").value_or(false);
    // A looping clip starts by itself unless autoplay says otherwise; a clip that does not loop
    // waits unless autoplay is true.
    c.autoplay = boolean(node, "autoplay").value_or(c.loop);
    c.group = node.attribute(ctx_.kitName("group").c_str()).value();
    behaviour(node, c);
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      // A key or label without a step gets 0, which lies outside the range, so the check below
      // reports it too.
      const int step = static_cast<int>(number(child, "step", 0).value_or(0));
      if (step < 1 || step > c.steps)
        ctx_.fail(child, fmt::format("step must be 1 to {}", c.steps));
      if (child.name() == ctx_.kitName("label")) {
        c.labels[child.attribute("name").value()] = step;
      } else if (child.name() == ctx_.kitName("key")) {
        ClipKey k;
        k.target = child.attribute("target").value();
        k.step = step;
        k.line = ctx_.lineOf(child);
        k.x = number(child, "x");
        k.y = number(child, "y");
        k.rotate = number(child, "rotate");
        // Each axis prefers its own attribute and falls back to the shared scale: scale="2" with
        // scaleY="3" gives 2 across and 3 down.
        k.scaleX = number(child, "scaleX", number(child, "scale"));
        k.scaleY = number(child, "scaleY", number(child, "scale"));
        k.alpha = number(child, "alpha");
        k.visible = boolean(child, "visible");
        // Set only when the attribute is there, since checkKeys looks up the state of every key
        // that carries one.
        if (child.attribute("state")) k.state = child.attribute("state").value();
        k.tween = boolean(child, "tween").value_or(false);
        c.keys.push_back(k);
        keyNodes_.push_back(child);
      } else {
        ctx_.fail(child, "only <kit:key> and <kit:label> belong in <kit:clip>");
      }
    }
    scene_.clips.push_back(std::move(c));
  }

  // kit:kind names a behaviour (letters and digits); kit:params is a JSON
  // object of its settings and needs a kind.
  void behaviour(pugi::xml_node node, SceneClip& c) {
    c.kind = node.attribute(ctx_.kitName("kind").c_str()).value();
    const pugi::xml_attribute params = node.attribute(ctx_.kitName("params").c_str());
    // An empty kind passes, as all_of holds for no characters, so a clip without a behaviour needs
    // no attribute. The underscore is accepted besides letters and digits.
    const bool word = std::all_of(c.kind.begin(), c.kind.end(), [](char ch) {
      return std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == '_';
    });
    if (!word) ctx_.fail(node, fmt::format("kit:kind=\"{}\" is not a kind name", c.kind));
    if (!params) return;
    if (c.kind.empty()) ctx_.fail(node, "kit:params needs a kit:kind");
    // With exceptions turned off, malformed text comes back as a discarded value, which is tested
    // here together with valid JSON that is not an object, such as a list.
    const nlohmann::json parsed = nlohmann::json::parse(params.value(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
      ctx_.fail(node, "kit:params must be a JSON object, e.g. kit:params='{\"flag\": \"open2\"}'");
      return;
    }
    // Stored as compact text with the keys sorted, so spacing and key order in the source make no
    // difference to the result.
    c.params = parsed.dump();
  }

  void backdrop(pugi::xml_node node) {
    if (scene_.backdrop) ctx_.fail(node, "a scene has one <kit:backdrop>");
    BackdropRef b;
    b.scene = node.attribute("scene").value();
    b.line = ctx_.lineOf(node);
    if (b.scene.empty()) ctx_.fail(node, "needs scene=\"...\"");
    if (node.attribute("crop")) {
      auto v = parseNumbers(node.attribute("crop").value(), 4);
      // The test for a failed parse comes first because the others index the list. A bad crop
      // leaves b.crop empty.
      if (!v || (*v)[2] <= 0 || (*v)[3] <= 0) {
        ctx_.fail(node, "crop must be 'X Y W H' with W and H above 0");
      } else {
        b.crop = Rect{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
      }
    }
    scene_.backdrop = b;
  }

  // Takes out <kit:light>, <kit:clip> and <kit:backdrop>; refuses unknown kit elements.
  void readDirections(pugi::xml_node root) {
    for (pugi::xml_node child = root.first_child(); child;) {
      // Taken before the child may be removed, since a removed node no longer leads to its
      // sibling.
      pugi::xml_node next = child.next_sibling();
      const std::string name = child.name();
      const std::string line = ctx_.kitName(kSourceLineAttribute);
      // The line has to be noted now, while the nodes are still those of the source text;
      // sprites() reads it back from the attribute after expansion. A line already noted is kept.
      if (child.attribute(ctx_.kitName("sprite").c_str()) && !child.attribute(line.c_str())) {
        child.append_attribute(line.c_str()).set_value(ctx_.lineOf(child));
      }
      if (name.starts_with(ctx_.prefix + ":")) {
        if (name == ctx_.kitName("light")) {
          light(child);
        } else if (name == ctx_.kitName("clip")) {
          clip(child);
        } else if (name == ctx_.kitName("backdrop")) {
          backdrop(child);
        } else if (name != ctx_.kitName("prop") && name != ctx_.kitName("gen")) {
          ctx_.fail(child, "unknown kit element");
        }
        // Props and generators stay for expandDrawing. Everything else with the kit's prefix goes,
        // unknown elements included, once their error is recorded. Kit elements are not searched
        // inside; plain SVG elements are, so a clip may sit within a group.
        if (name != ctx_.kitName("prop") && name != ctx_.kitName("gen")) root.remove_child(child);
      } else if (child.type() == pugi::node_element) {
        readDirections(child);
      }
      child = next;
    }
  }

  void sprites(pugi::xml_node root) {
    const std::regex validName("[A-Za-z0-9_-]+");
    const std::string spriteAttr = ctx_.kitName("sprite");
    for (pugi::xpath_node xn : root.select_nodes(fmt::format(".//*[@{}]", spriteAttr).c_str())) {
      pugi::xml_node node = xn.node();
      SceneSprite s;
      s.line = node.attribute(ctx_.kitName(kSourceLineAttribute).c_str()).as_int();
      s.element = node.name();
      s.name = node.attribute(spriteAttr.c_str()).value();
      // The id can stand in for the name, so it must be read before setId overwrites it below.
      if (s.name.empty()) s.name = node.attribute("id").value();
      // Uses the line carried through expansion rather than asking the context for this node's
      // line, as expansion makes new nodes.
      auto fail = [&](const std::string& reason) {
        ctx_.errors.push_back(
            {ctx_.file, s.line, s.element, fmt::format("sprite '{}': {}", s.name, reason)});
      };
      if (!std::regex_match(s.name, validName))
        fail("a sprite's name uses letters, digits, _ and - only");
      for (pugi::xml_node up = node.parent(); up; up = up.parent()) {
        if (up.attribute(spriteAttr.c_str())) fail("sprites cannot be nested inside sprites");
      }
      // The list holds only the sprites before this one, so a clash is reported at the later
      // sprite and points back to the earlier.
      for (const SceneSprite& other : scene_.sprites) {
        if (other.name == s.name)
          fail(fmt::format("the name is already used on line {}", other.line));
      }
      if (auto a = node.attribute(ctx_.kitName("pivot").c_str())) {
        auto v = parseNumbers(a.value(), 2);
        if (!v)
          fail("kit:pivot must be 'X Y'");
        else
          s.pivot = Point{(*v)[0], (*v)[1]};
      }
      if (auto a = node.attribute(ctx_.kitName("hit").c_str())) {
        auto v = parseNumbers(a.value(), 4);
        if (!v || (*v)[2] <= 0 || (*v)[3] <= 0)
          fail("kit:hit must be 'X Y W H' with W and H above 0");
        else
          s.hit = Rect{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
      }
      // The default applies only when the attribute is missing; an empty kit:tap="" is refused.
      const std::string tap = node.attribute(ctx_.kitName("tap").c_str()).as_string("yes");
      if (tap == "yes")
        s.tap = Tap::Yes;
      else if (tap == "dense")
        s.tap = Tap::Dense;
      else if (tap == "no")
        s.tap = Tap::No;
      else
        fail("kit:tap must be yes, dense or no");
      // This id is how the drawing's node is found again from the SceneSprite. A sprite named door
      // becomes kit-sprite-door, replacing any id it had.
      s.id = "kit-sprite-" + s.name;
      setId(node, s.id);
      const std::string stateAttr = ctx_.kitName("state");
      for (pugi::xpath_node sn : node.select_nodes(fmt::format(".//*[@{}]", stateAttr).c_str())) {
        SpriteState st{sn.node().attribute(stateAttr.c_str()).value(), ""};
        for (const SpriteState& other : s.states) {
          if (other.name == st.name) fail(fmt::format("state '{}' is given twice", st.name));
        }
        // States are numbered in document order, as their names are not limited to characters that
        // suit an id. The first two states of door get kit-sprite-door--0 and kit-sprite-door--1.
        st.id = fmt::format("{}--{}", s.id, s.states.size());
        setId(sn.node(), st.id);
        s.states.push_back(st);
      }
      scene_.sprites.push_back(std::move(s));
    }
  }

  // Keys must name a sprite of this scene, and a state that sprite has.
  void checkKeys() {
    std::size_t index = 0;
    for (const SceneClip& c : scene_.clips) {
      for (const ClipKey& k : c.keys) {
        pugi::xml_node node = keyNodes_[index++];
        // Targets can only be checked now: clips are read before expansion, sprites after it. The
        // state is looked up only once the sprite is found, so a wrong target gives one error, not
        // two.
        auto it = std::find_if(scene_.sprites.begin(), scene_.sprites.end(),
                               [&](const SceneSprite& s) { return s.name == k.target; });
        if (it == scene_.sprites.end()) {
          ctx_.errors.push_back(
              {ctx_.file, k.line, node.name(),
               fmt::format("target '{}' is not a sprite of this scene", k.target)});
        } else if (k.state &&
                   std::none_of(it->states.begin(), it->states.end(),
                                [&](const SpriteState& st) { return st.name == *k.state; })) {
          ctx_.errors.push_back({ctx_.file, k.line, node.name(),
                                 fmt::format("sprite '{}' has no state '{}'", k.target, *k.state)});
        }
      }
    }
  }

 private:
  static void setId(pugi::xml_node node, const std::string& id) {
    if (!node.attribute("id")) node.append_attribute("id");
    node.attribute("id").set_value(id.c_str());
  }

  ExpandContext& ctx_;
  Scene& scene_;
  std::vector<pugi::xml_node> keyNodes_;
};

// Tells whether anything is left to paint once the sprites are taken away. Sprites are skipped
// with all they hold, and a group counts only for its contents: a g with nothing but sprites gives
// false, a g with a rect beside them gives true.
bool drawsOutsideSprites(pugi::xml_node node, const std::string& spriteAttr) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    const std::string_view name = child.name();
    if (name == "defs" || name == "title" || name == "desc" || name == "metadata" ||
        name == "style")
      continue;
    if (child.attribute(spriteAttr.c_str())) continue;
    if (name != "g" || drawsOutsideSprites(child, spriteAttr)) return true;
  }
  return false;
}

// Outside sprites, a group of alternative pictures shows its first one.
void keepFirstStates(pugi::xml_node node, const std::string& stateAttr,
                     const std::string& spriteAttr) {
  // Counted afresh for each parent, so every group of alternatives keeps its own first picture. Of
  // the siblings day, dusk and night, only day remains.
  bool seen = false;
  for (pugi::xml_node child = node.first_child(); child;) {
    pugi::xml_node next = child.next_sibling();
    // Sprites keep all their states, because each one was listed in SceneSprite with an id that
    // must still lead to a node.
    if (child.attribute(spriteAttr.c_str())) {
      child = next;
      continue;
    }
    if (child.attribute(stateAttr.c_str())) {
      if (seen) {
        node.remove_child(child);
        child = next;
        continue;
      }
      seen = true;
    }
    // The kept picture is searched as well, since it may hold groups of alternatives of its own.
    keepFirstStates(child, stateAttr, spriteAttr);
    child = next;
  }
}

void checkFrame(pugi::xml_node root, ExpandContext& ctx) {
  const std::string viewBox = root.attribute("viewBox").value();
  auto v = parseNumbers(viewBox, 4);
  // Compares numbers, not text, so extra blanks or "0.0" pass, while commas between the numbers do
  // not.
  if (!v || (*v)[0] != 0 || (*v)[1] != 0 || (*v)[2] != kFrameWidth || (*v)[3] != kFrameHeight) {
    ctx.fail(root, fmt::format("viewBox must be \"0 0 {} {}\"", kFrameWidth, kFrameHeight));
  }
}

}  // namespace

// Throws at once if the file cannot be read or parsed, as nothing further could be checked. Later
// mistakes are collected and thrown together before the definitions are added.
std::unique_ptr<Scene> loadScene(const std::filesystem::path& file, const std::string& name,
                                 Kit& kit) {
  auto text = readFile(file);
  if (!text) throw SourceErrors({{file, 0, "", "cannot read the scene file"}});
  auto scene = std::make_unique<Scene>();
  scene->file = file;
  scene->name = name;
  std::vector<SourceError> errors;
  if (!parseSvg(scene->drawing, *text, file, errors)) throw SourceErrors(std::move(errors));
  pugi::xml_node root = scene->drawing.document_element();
  ExpandContext ctx{kit, file, *text};
  ctx.prefix = kitPrefix(root);
  checkFrame(root, ctx);
  SceneReader reader(ctx, *scene);
  expandMarkers(root, ctx);
  // Must come before expandDrawing, which works on the props and generators this leaves behind and
  // would otherwise lose the sprites' source lines.
  reader.readDirections(root);
  expandDrawing(root, ctx);
  reader.sprites(root);
  reader.checkKeys();
  for (SourceError& e : checkGroups(file, scene->sprites, scene->clips))
    ctx.errors.push_back(std::move(e));
  // Must follow sprites(), and comes before the materials are collected, so that pictures dropped
  // here are no longer in the drawing by then.
  keepFirstStates(root, ctx.kitName("state"), ctx.kitName("sprite"));
  collectMaterials(root, ctx);
  if (!ctx.errors.empty()) throw SourceErrors(std::move(ctx.errors));
  pugi::xml_node defs = root.prepend_child("defs");
  defs.append_attribute("id").set_value("kit-defs");
  // The definitions are copied, so the drawing owns its nodes and the kit's stay as they were for
  // the next scene.
  for (const std::string& id : ctx.materials) defs.append_copy(kit.definition(id));
  defs.append_buffer(kContactShadowMarkup, std::strlen(kContactShadowMarkup));
  // Sizes come from the baker; the drawing keeps only its frame.
  root.remove_attribute("width");
  root.remove_attribute("height");
  scene->kitFiles = std::move(ctx.files);
  // The materials file counts as an input of every scene, even one that places no prop.
  scene->kitFiles.insert(kit.materialsFile());
  // The defs added above do not affect this, as drawsOutsideSprites passes over defs.
  scene->drawsBackdrop = drawsOutsideSprites(root, ctx.kitName("sprite"));
  return scene;
}

// Finds the files a scene depends on without expanding it. Only a text that does not parse makes
// it throw; a prop that fails to load does not.
std::set<std::filesystem::path> sceneInputs(const std::filesystem::path& file,
                                            const std::string& text, Kit& kit) {
  pugi::xml_document doc;
  std::vector<SourceError> errors;
  if (!parseSvg(doc, text, file, errors)) throw SourceErrors(std::move(errors));
  const std::string prefix = kitPrefix(doc.document_element());
  std::set<std::filesystem::path> inputs{kit.materialsFile()};
  for (pugi::xpath_node n :
       doc.select_nodes(fmt::format("//*[name()='{}:prop']", prefix).c_str())) {
    const std::string name = n.node().attribute("name").value();
    std::vector<std::string> placing;
    // Added before the prop is loaded, so a prop that fails still has its file among the inputs.
    // If it loads, its own list of files joins them.
    inputs.insert(kit.propFile(name));
    try {
      auto prop = kit.prop(name, placing);
      inputs.insert(prop->files.begin(), prop->files.end());
    } catch (const SourceErrors&) {
      // The full load reports it with the scene's line; the key only needs the files.
    }
  }
  return inputs;
}

}  // namespace pelverine::pack
