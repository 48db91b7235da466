/*
 * Reads the two XML lists into plain numbers. Both parsers take the root element through one
 * helper and convert text through another, so malformed XML gives nothing, while a bad number
 * inside good XML only counts as missing.
 */
#include "host/downloads/version_list.h"

#include <pugixml.hpp>

#include <charconv>
#include <string>

namespace pelverine::host::downloads {
namespace {

// A whole decimal number filling all of `text`, or nothing.
std::optional<int> wholeNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must be used up: "12" gives 12, while "12a", " 12" and a number too large for
  // int give nothing. A minus sign is accepted.
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

// The caller owns the document because the returned node points into it.
std::optional<pugi::xml_node> rootOf(pugi::xml_document& document, std::string_view xml) {
  const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
  if (!parsed || !document.document_element()) return std::nullopt;
  return document.document_element();
}

}  // namespace

std::optional<VersionList> VersionList::parse(std::string_view xml) {
  pugi::xml_document document;
  const auto root = rootOf(document, xml);
  if (!root) return std::nullopt;
  VersionList list;
  list.loaded_ = true;
  for (int level = 1; level <= kLastVersionedLevel; ++level) {
    const pugi::xml_node element = root->child(("L" + std::to_string(level)).c_str());
    // A gap is skipped, not taken as the end, so later levels are still read.
    if (!element) continue;
    if (const auto version = wholeNumber(element.text().get())) list.versions_[level] = *version;
  }
  return list;
}

int VersionList::serverVersion(int level) const {
  const auto found = versions_.find(level);
  return found == versions_.end() ? 0 : found->second;
}

std::optional<int> parseReleasedCount(std::string_view xml) {
  pugi::xml_document document;
  const auto root = rootOf(document, xml);
  if (!root) return std::nullopt;
  // Missing nodes and attributes are null handles in pugixml and yield empty text, which ends as
  // 0.
  const pugi::xml_attribute id = root->child("onlinelevel_released").attribute("id");
  return wholeNumber(id.value()).value_or(0);
}

}  // namespace pelverine::host::downloads
