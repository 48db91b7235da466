#pragma once
// Seeded surface generators: masonry, planks, flagstones, foliage, grass,
// roots and cobwebs drawn as plain SVG, so a scene's source names a surface
// in one line instead of hundreds of shapes. The same input always gives the
// same markup.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pack/core/colour.h"

namespace pelverine::pack {

// A generator's attributes, read with defaults. Bad values throw GeneratorError.
class GeneratorInput {
 public:
  GeneratorInput(std::map<std::string, std::string> attributes, std::string idPrefix);

  double number(const std::string& name, double fallback) const;
  std::string text(const std::string& name, const std::string& fallback) const;
  Colour colour(const std::string& name, const Colour& fallback) const;
  bool has(const std::string& name) const { return attributes_.contains(name); }
  // A prefix for ids the generator defines (clip paths), unique in the scene.
  const std::string& idPrefix() const { return idPrefix_; }

 private:
  std::map<std::string, std::string> attributes_;
  std::string idPrefix_;
};

// A bad or missing generator attribute; `attribute` names it.
class GeneratorError : public std::runtime_error {
 public:
  GeneratorError(std::string attribute, const std::string& reason)
      : std::runtime_error(reason), attribute_(std::move(attribute)) {}
  const std::string& attribute() const { return attribute_; }

 private:
  std::string attribute_;
};

// The generator's output: the markup of one <g> (material already applied).
struct GeneratedSurface {
  std::string markup;
  std::vector<std::string> materials;  // filters the markup refers to
};

// The generator types that exist, in a stable order.
const std::vector<std::string>& generatorTypes();

// Runs generator `type` over the box given by x, y, width, height. Throws
// GeneratorError for a bad attribute or an unknown type (attribute "type").
GeneratedSurface generateSurface(const std::string& type, const GeneratorInput& input);

}  // namespace pelverine::pack
