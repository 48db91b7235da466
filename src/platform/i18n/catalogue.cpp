// Reads gettext .po text line by line into a Catalogue, stopping at the first
// fault with its line.
#include "platform/i18n/catalogue.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "platform/i18n/utf8.h"
#include "platform/text/trim.h"

namespace pelverine::i18n {

// Fills a Catalogue's private tables for the parser.
class CatalogueBuilder {
 public:
  // The line of the entry that already holds `key`, or 0 when it is new.
  int lineOf(std::string_view key) const {
    // Lines count from 1, which leaves 0 free to mean "not found".
    const CatalogueEntry* entry = catalogue_.find(key);
    return entry != nullptr ? entry->line : 0;
  }
  void add(CatalogueEntry entry) {
    // The index is the size before the push, so the two steps must keep this order. Callers check
    // lineOf() first: emplace() would keep an old key and leave the new entry out of reach.
    catalogue_.byKey_.emplace(entry.key, catalogue_.entries_.size());
    catalogue_.entries_.push_back(std::move(entry));
  }
  Catalogue take() { return std::move(catalogue_); }

 private:
  Catalogue catalogue_;
};

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kOctalDigitsMax = 3;
constexpr int kHexDigitsMax = 2;
constexpr int kOctalBase = 8;
constexpr int kHexBase = 16;
constexpr int kByteMax = 0xFF;

// Parser steps return this wrapped in an optional, where nothing means the step went well.
struct Fault {
  int line = 0;
  std::string reason;
};

// Which string a continuation line ("...") extends.
enum class Field { None, Context, Id, Str };

// The entry being read: each part present or not, with the line it began on.
struct Pending {
  // Optional rather than plain strings, because a part that is present but empty, as in the
  // header's msgid, differs from one not seen yet.
  std::optional<std::string> context;
  std::optional<std::string> id;
  std::optional<std::string> str;
  int line = 0;
  Field last = Field::None;

  // `str` needs no test, since startStr() accepts it only after an id.
  bool started() const { return context || id; }
};

// Spaces and tabs at either end, and a carriage return of a CRLF line at its end.
std::string_view trim(std::string_view s) {
  return text::trimBack(text::trimFront(s, " \t"), " \t\r");
}

// Returns 16 for a character that is no digit, so the caller's single test against the base
// rejects it for octal and hex alike. '8' gives 8, which passes for hex and fails for octal.
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return kHexBase;  // not a digit in any base used here
}

std::optional<char> simpleEscape(char c) {
  switch (c) {
    case 'n':
      return '\n';
    case 't':
      return '\t';
    case 'r':
      return '\r';
    case 'a':
      return '\a';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'v':
      return '\v';
    case '\\':
      return '\\';
    case '"':
      return '"';
    case '\'':
      return '\'';
    case '?':
      return '?';
    default:
      return std::nullopt;
  }
}

// A decoded string literal, or the fault that stopped it.
struct Decoded {
  // Meaningful only while `fault` is empty.
  std::string value;
  std::string fault;  // empty when the literal was well formed
};

Decoded failed(std::string fault) { return {{}, std::move(fault)}; }

// The value of a C string literal that is the whole of `s` (leading and
// trailing blanks already cut), or the fault in it.
Decoded decodeString(std::string_view s) {
  if (s.empty() || s.front() != '"') return failed("expected a quoted string");
  std::string out;
  // Starts just past the opening quote; each pass of the loop consumes one plain character or one
  // whole escape.
  std::size_t at = 1;
  while (true) {
    if (at >= s.size()) return failed("unterminated string");
    const char c = s[at++];
    if (c == '"') break;
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash as the last character has nothing to escape, and reading on would run past the
    // end.
    if (at >= s.size()) return failed("unterminated string");
    const char e = s[at++];
    if (const std::optional<char> simple = simpleEscape(e)) {
      out += *simple;
      continue;
    }
    const bool octal = e >= '0' && e <= '7';
    if (!octal && e != 'x') return failed("unknown escape '\\" + std::string(1, e) + "'");
    const int base = octal ? kOctalBase : kHexBase;
    const int maxDigits = octal ? kOctalDigitsMax : kHexDigitsMax;
    if (octal) --at;  // the first digit is part of the number
    int value = 0;
    int digits = 0;
    // Takes as many digits as the base allows and leaves the rest as text. "\101" goes 1, 8, 65
    // and gives "A"; "\x414" gives "A" followed by a plain "4".
    while (digits < maxDigits && at < s.size() && digitValue(s[at]) < base) {
      value = value * base + digitValue(s[at++]);
      ++digits;
    }
    if (digits == 0) return failed("'\\x' without hex digits");
    // Only octal can get here: "\377" is 255 and fits, "\777" is 511 and does not, while two hex
    // digits reach 255 at most.
    if (value > kByteMax) return failed("escape out of byte range");
    if (value == 0) return failed("escape gives a NUL byte");
    out += static_cast<char>(static_cast<unsigned char>(value));
  }
  // One literal per line: a second quoted string after the first is a fault, not joined to it.
  if (!trim(s.substr(at)).empty()) return failed("unexpected text after the string");
  return {std::move(out), {}};
}

std::string lowered(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The charset named by the header's Content-Type field, or nothing when the
// header has no such field.
std::optional<std::string> headerCharset(std::string_view header) {
  constexpr std::string_view kField = "content-type:";
  constexpr std::string_view kCharset = "charset=";
  while (!header.empty()) {
    // When no newline is left, find() returns the largest size value, and min() turns that into
    // the rest of the text. The loop then ends after this last field.
    const std::size_t end = std::min(header.find('\n'), header.size());
    const std::string field = lowered(trim(header.substr(0, end)));
    header.remove_prefix(std::min(end + 1, header.size()));
    // rfind() with position 0 looks only at the start, so this skips fields that do not begin with
    // the wanted name.
    if (field.rfind(kField, 0) != 0) continue;
    const std::size_t at = field.find(kCharset);
    // The field is there but names no charset. This differs from having no such field: header()
    // refuses the former and accepts the latter.
    if (at == std::string::npos) return std::string();
    std::string_view value = std::string_view(field).substr(at + kCharset.size());
    // Cuts off further parameters. "Content-Type: text/plain; charset=UTF-8; x=1" ends up as
    // "utf-8".
    value = value.substr(0, std::min(value.find(';'), value.size()));
    return std::string(trim(value));
  }
  return std::nullopt;
}

// Reads the text in one pass, with pending_ holding the entry under construction. An entry is
// completed only when the next one starts or the text ends, because continuation lines may still
// extend it. Use it once: run() first, then take() if there was no fault.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::optional<Fault> run() {
    // The whole text is checked before any line is read, so the messages built later from pieces
    // of it do not start from broken input.
    if (const std::optional<std::size_t> bad = firstInvalidUtf8(text_)) {
      return Fault{lineAt(*bad), "invalid UTF-8"};
    }
    std::string_view rest = text_;
    if (rest.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      rest.remove_prefix(kByteOrderMark.size());
    }
    int line = 0;
    while (!rest.empty()) {
      ++line;
      const std::size_t end = std::min(rest.find('\n'), rest.size());
      const std::string_view content = trim(rest.substr(0, end));
      // Steps over the newline too; min() covers a last line that has none.
      rest.remove_prefix(std::min(end + 1, rest.size()));
      if (std::optional<Fault> fault = readLine(content, line)) return fault;
    }
    return closePending();  // the last entry has no keyword after it
  }

  Catalogue take() { return builder_.take(); }

 private:
  int lineAt(std::size_t offset) const {
    const auto before = text_.substr(0, offset);
    return 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
  }

  std::optional<Fault> readLine(std::string_view content, int line) {
    if (content.empty()) return std::nullopt;
    // Comments of every kind are skipped, so an entry with a marker such as "#, fuzzy" is used
    // like any other.
    if (content.front() == '#') {
      pending_.last = Field::None;  // a comment ends the string it interrupts
      return std::nullopt;
    }
    if (content.front() == '"') return continueString(content, line);

    // A quote also ends the keyword, so msgid"x" is read the same as with a blank between.
    const std::size_t keywordEnd = std::min(content.find_first_of(" \t\""), content.size());
    const std::string_view keyword = content.substr(0, keywordEnd);
    const std::string_view value = trim(content.substr(keywordEnd));
    // Tested ahead of the known keywords to give a clearer reason than "unknown keyword".
    if (keyword == "msgid_plural" || keyword.rfind("msgstr[", 0) == 0) {
      return Fault{line, "plural forms are not supported ('" + std::string(keyword) + "')"};
    }
    if (keyword == "msgctxt") return startContext(value, line);
    if (keyword == "msgid") return startId(value, line);
    if (keyword == "msgstr") return startStr(value, line);
    return Fault{line, "unknown keyword '" + std::string(keyword) + "'"};
  }

  std::optional<Fault> startContext(std::string_view value, int line) {
    // A context is the first part of an entry, so whatever was being read must be complete by now.
    if (std::optional<Fault> fault = closePending()) return fault;
    pending_.line = line;
    return store(pending_.context, Field::Context, "msgctxt", value, line);
  }

  std::optional<Fault> startId(std::string_view value, int line) {
    // With no id yet, this msgid belongs to the msgctxt just read, and closing here would report
    // that context as lacking one.
    if (pending_.id) {
      if (std::optional<Fault> fault = closePending()) return fault;
    }
    // The entry counts from its msgctxt when it has one, so later messages point to its first
    // keyword.
    if (!pending_.context) pending_.line = line;
    return store(pending_.id, Field::Id, "msgid", value, line);
  }

  std::optional<Fault> startStr(std::string_view value, int line) {
    // Together these two checks allow one msgstr per msgid, and only after it.
    if (!pending_.id) return Fault{line, "msgstr without a msgid before it"};
    if (pending_.str) return Fault{line, "a second msgstr for one msgid"};
    return store(pending_.str, Field::Str, "msgstr", value, line);
  }

  std::optional<Fault> store(std::optional<std::string>& slot, Field field,
                             std::string_view keyword, std::string_view value, int line) {
    Decoded decoded = decodeString(value);
    if (!decoded.fault.empty()) {
      return Fault{line, decoded.fault + " after " + std::string(keyword)};
    }
    slot = std::move(decoded.value);
    // Set only after the string was decoded, so continuation lines extend the part just stored.
    pending_.last = field;
    return checkUtf8(*slot, line);
  }

  std::optional<Fault> continueString(std::string_view content, int line) {
    std::optional<std::string>* slot = nullptr;
    // A value other than None means store() has filled that part of the current entry, so the slot
    // chosen here holds a string.
    switch (pending_.last) {
      case Field::Context:
        slot = &pending_.context;
        break;
      case Field::Id:
        slot = &pending_.id;
        break;
      case Field::Str:
        slot = &pending_.str;
        break;
      case Field::None:
        return Fault{line, "a string with no keyword before it"};
    }
    Decoded decoded = decodeString(content);
    if (!decoded.fault.empty()) return Fault{line, decoded.fault};
    **slot += decoded.value;
    // Checks the joined string, not only the piece this line added.
    return checkUtf8(**slot, line);
  }

  // Escapes can spell bytes the file itself does not contain.
  static std::optional<Fault> checkUtf8(std::string_view value, int line) {
    if (firstInvalidUtf8(value)) return Fault{line, "escapes make invalid UTF-8"};
    return std::nullopt;
  }

  // Completes the pending entry when it has all its parts.
  std::optional<Fault> closePending() {
    if (!pending_.started()) return std::nullopt;
    if (!pending_.id) return Fault{pending_.line, "msgctxt without a msgid"};
    if (!pending_.str) return Fault{pending_.line, "entry without msgstr"};
    // Empties pending_ in the same step, so the next entry starts with no parts and no string to
    // continue.
    Pending done = std::exchange(pending_, Pending{});
    // Without a context the entry can only be the header, which is checked but not added to the
    // catalogue.
    if (!done.context) return header(done);
    if (done.context->empty()) return Fault{done.line, "empty msgctxt; every text needs a key"};
    // Checked before add(), which relies on the key being new. The message gives both places: the
    // entry's own line and that of the first use.
    if (const int first = builder_.lineOf(*done.context); first != 0) {
      return Fault{done.line, "duplicate key '" + *done.context + "' (first at line " +
                                  std::to_string(first) + ")"};
    }
    builder_.add({std::move(*done.context), std::move(*done.id), std::move(*done.str), done.line});
    return std::nullopt;
  }

  std::optional<Fault> header(const Pending& entry) {
    // The header is known by its empty msgid; an ordinary text without a context has no key to be
    // found under.
    if (!entry.id->empty()) {
      return Fault{entry.line, "entry without msgctxt; every text needs its key there"};
    }
    if (seenHeader_) return Fault{entry.line, "a second header entry"};
    seenHeader_ = true;
    const std::optional<std::string> charset = headerCharset(*entry.str);
    // headerCharset() returns lower case, so "UTF-8" in the file passes. A header that names no
    // content type passes as well.
    if (charset && *charset != "utf-8") {
      return Fault{entry.line, "the header's charset is '" + *charset + "', not UTF-8"};
    }
    return std::nullopt;
  }

  // A view, not a copy: the caller's text must outlive the parser.
  std::string_view text_;
  Pending pending_;
  CatalogueBuilder builder_;
  bool seenHeader_ = false;
};

}  // namespace

std::variant<Catalogue, CatalogueError> Catalogue::parse(std::string_view text,
                                                         std::string_view file) {
  Parser parser(text);
  // On a fault the entries read so far are dropped with the parser, so a caller gets a complete
  // catalogue or an error, never a part of one.
  if (std::optional<Fault> fault = parser.run()) {
    return CatalogueError{std::string(file), fault->line, std::move(fault->reason)};
  }
  return parser.take();
}

// The pointer leads into the catalogue's own entries, so it must not be kept longer than the
// catalogue.
const CatalogueEntry* Catalogue::find(std::string_view key) const {
  const auto found = byKey_.find(key);
  return found == byKey_.end() ? nullptr : &entries_[found->second];
}

std::string_view Catalogue::text(std::string_view key, std::string_view fallback) const {
  const CatalogueEntry* entry = find(key);
  // An entry with an empty msgstr counts as untranslated and gives the fallback, like a missing
  // key. The fallback comes back as the caller's own view, so its text must live as long as the
  // result is used.
  if (entry == nullptr || entry->translation.empty()) return fallback;
  return entry->translation;
}

}  // namespace pelverine::i18n
