#pragma once
// The referral id and the invite link that carries it: the id is the
// referral marker followed by the installation's random id, scrambled with
// a key both sides know, then percent-encoded so that no character of the
// scrambled text can break the link. The other side decodes once,
// unscrambles and accepts only an id of the same shape.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelverine::services::referral {

// The longest installation id an accepted referral id may carry after its
// marker; anything longer is no id of ours.
inline constexpr std::size_t kMaxIdLength = 64;

// The coins one invitation earns the inviter (`refferalBonus`).
inline constexpr std::int32_t kReferralBonus = 200;

// The marker's length.
inline constexpr std::size_t kMarkerLength = 4;

// What both sides of an invitation must agree on (settings).
struct CodeRules {
  std::string marker;     // 4 letters or digits that open every referral id
  std::uint32_t key = 0;  // the scramble key; its low 16 bits are used
  std::string linkKey;    // the link's query key that holds the id
};

// Each 16-bit unit of `text` combined with the low 16 bits of `key` by
// exclusive or; applied twice it gives `text` back.
std::u16string xorString(std::u16string_view text, std::uint32_t key);

// The own referral id: the marker followed by `installationId`, or nothing
// when there is no installation id (players must never share one node).
std::optional<std::string> ownReferralId(const CodeRules& rules, std::string_view installationId);

// The link's value for `id`: scrambled, each unit written as UTF-8 (a lone
// surrogate in its three-byte form) and every byte outside the unreserved
// characters percent-encoded.
std::string scrambledValue(const CodeRules& rules, std::string_view id);

// Whether the rules can make and read links: a marker of kMarkerLength
// letters or digits and a link key of id characters.
bool usableRules(const CodeRules& rules);

// The invite link: `gameUrl`, "&" ("?" when it has no query yet), the link
// key, "=", the scrambled value.
std::string inviteLink(const CodeRules& rules, std::string_view gameUrl, std::string_view id);

// The value of the link key's parameter in `link`, as written there; none
// when the link has no such parameter.
std::optional<std::string> linkValue(const CodeRules& rules, std::string_view link);

// Reads a referrer value back into a referral id: decoded once,
// unscrambled, and accepted only when it is the marker followed by 1 to
// kMaxIdLength letters, digits, '-' or '_'. Anything else is none.
std::optional<std::string> readReferrer(const CodeRules& rules, std::string_view value);

// Whether `id` is the marker followed by a bounded run of id characters.
bool validReferralId(const CodeRules& rules, std::string_view id);

}  // namespace pelverine::services::referral
