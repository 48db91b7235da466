#pragma once
// Speeds up drawing documents full of filtered shapes. librsvg runs a filter
// over the whole surface it draws into, so each filtered element is drawn
// on its own, framed to its reach, and put back in its place as a picture;
// the document then draws in one cheap pass with the same result.

#include <optional>
#include <string>
#include <string_view>

namespace pelverine::pack {

// The document with every filtered element it can lift replaced by a
// picture of it, drawn for a width x height rendering on up to `workers`
// threads; nullopt when nothing is worth lifting (draw it as it is).
// Elements stay in place when lifting could change the look: inside
// another filter, under a nested viewport, referenced by <use>, styled by
// a style sheet, or with a filter region in user space.
std::optional<std::string> prerenderFilters(std::string_view svg, int width, int height,
                                            unsigned workers);

}  // namespace pelverine::pack
