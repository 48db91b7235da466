// Reading .po text: a catalogue that uses the format's corners, and a table
// of broken ones, each refused at the right line for the right reason.
#include "platform/i18n/catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace pelverine::i18n {
namespace {

// Walks one text through the reader, its first six lines ending in CRLF and the rest in LF, then
// checks the entries it yields. The corners include a byte order mark before the first comment,
// strings continued after spaces or a tab, and an entry that follows another with no blank line
// between them.
TEST(Catalogue, ReadsHeaderCommentsEscapesAndContinuedStrings) {
  const std::string text =
      "\xEF\xBB\xBF# Level texts\r\n"
      "msgid \"\"\r\n"
      "msgstr \"\"\r\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\r\n"
      "\"Language: fr\\n\"\r\n"
      "\r\n"
      "#. shown on the missions panel\n"
      "msgctxt \"mission.1\"\n"
      "msgid \"Open the \\\"gate\\\".\"\n"
      "msgstr \"\"\n"
      "  \"Ouvrez la \\\"porte\\\"\\n\"\n"
      "\t\"d'os.\"\n"
      "\n"
      "msgctxt \"item.\"\n"
      "\"skull\"\n"
      "msgid \"Skull\"\n"
      "msgstr \"Cr\\303\\242ne\\t\\x21\\\\\"\n"
      "msgctxt \"item.box\"\n"
      "msgid \"Box\"\n"
      "msgstr \"\"\n";

  auto parsed = Catalogue::parse(text, "french.po");
  // The message is built only when the assertion fails, so std::get asks for the error only when
  // the variant holds one; with a Catalogue inside it would throw.
  ASSERT_TRUE(std::holds_alternative<Catalogue>(parsed)) << std::get<CatalogueError>(parsed).text();
  const Catalogue& catalogue = std::get<Catalogue>(parsed);

  ASSERT_EQ(catalogue.entries().size(), 3u);  // the header is not a text
  const CatalogueEntry* mission = catalogue.find("mission.1");
  ASSERT_NE(mission, nullptr);
  EXPECT_EQ(mission->source, "Open the \"gate\".");
  // Three pieces are joined with nothing put between them: the empty string, the indented line and
  // the one after the tab. The line break in the result comes from the escape at the end of the
  // second piece, not from the layout of the file.
  EXPECT_EQ(mission->translation, "Ouvrez la \"porte\"\nd'os.");
  EXPECT_EQ(mission->line, 8);
  // The key is joined from "item." and "skull". Octal 303 and 242 are the bytes C3 and A2, which
  // make one UTF-8 letter, and hex 21 is the exclamation mark.
  EXPECT_EQ(catalogue.text("item.skull", "Skull"), "Cr\xC3\xA2ne\t!\\");
  // An entry with an empty msgstr is still listed, in third place as in the text.
  EXPECT_EQ(catalogue.entries()[2].key, "item.box");

  // Untranslated and unknown keys fall back to what the caller has.
  EXPECT_EQ(catalogue.text("item.box", "Box"), "Box");
  EXPECT_EQ(catalogue.text("item.key", "Key"), "Key");
  // The fallback alone can't tell the two cases apart: item.box has an entry with no translation,
  // item.key has no entry.
  EXPECT_EQ(catalogue.find("item.key"), nullptr);
}

struct BadCatalogue {
  // Ends the name of the generated test, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::string text;
  int line;
  const char* reason;  // a part of the message that says what is wrong
};

class CatalogueFault : public ::testing::TestWithParam<BadCatalogue> {};

TEST_P(CatalogueFault, NamesFileLineAndReason) {
  const BadCatalogue& bad = GetParam();
  auto parsed = Catalogue::parse(bad.text, "texts/german.po");
  // Must be fatal, since std::get below would throw if the text had been accepted.
  ASSERT_TRUE(std::holds_alternative<CatalogueError>(parsed)) << "accepted";
  const CatalogueError& error = std::get<CatalogueError>(parsed);
  EXPECT_EQ(error.file, "texts/german.po");
  EXPECT_EQ(error.line, bad.line) << error.text();
  EXPECT_NE(error.reason.find(bad.reason), std::string::npos) << error.text();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test, for
  // example for "texts/german.po:6: ".
  EXPECT_EQ(error.text().rfind("texts/german.po:" + std::to_string(bad.line) + ": ", 0), 0u);
}

const std::string kGoodEntry = "msgctxt \"a\"\nmsgid \"A\"\nmsgstr \"Ä\"\n\n";

// KeySplitAcrossLines needs its two strings joined before keys are compared. C3 before a bracket,
// C0 AF, the surrogate ED A0 80 and a text cut after E2 82 are bad bytes in the file itself,
// refused even in a comment, while InvalidUtf8ByEscape goes wrong only once its escape is decoded
// to a lone lead byte. TruncatedUtf8 also lacks its closing quote, yet the encoding error is the
// one expected. Octal 777 is 511, above the 255 a byte can hold.
INSTANTIATE_TEST_SUITE_P(
    Table, CatalogueFault,
    ::testing::Values(
        BadCatalogue{"Unterminated", kGoodEntry + "msgctxt \"b\"\nmsgid \"B\nmsgstr \"\"\n", 6,
                     "unterminated string"},
        BadCatalogue{"UnterminatedByEscape", "msgctxt \"a\"\nmsgid \"A\\\"\n", 2,
                     "unterminated string"},
        BadCatalogue{"UnknownKeyword", kGoodEntry + "msgtxt \"b\"\n", 5,
                     "unknown keyword 'msgtxt'"},
        BadCatalogue{"DuplicateKey", kGoodEntry + "msgctxt \"a\"\nmsgid \"A2\"\nmsgstr \"\"\n", 5,
                     "duplicate key 'a' (first at line 1)"},
        BadCatalogue{"KeySplitAcrossLines",
                     kGoodEntry + "msgctxt \"\"\n\"a\"\nmsgid \"A\"\nmsgstr \"\"\n", 5,
                     "duplicate key 'a'"},
        BadCatalogue{"NoMsgstrBeforeNextEntry", "msgctxt \"a\"\nmsgid \"A\"\n\nmsgctxt \"b\"\n", 1,
                     "entry without msgstr"},
        BadCatalogue{"NoMsgstrAtEnd", kGoodEntry + "msgctxt \"b\"\nmsgid \"B\"\n", 5,
                     "entry without msgstr"},
        BadCatalogue{"ContextWithoutId", "msgctxt \"a\"\nmsgctxt \"b\"\n", 1,
                     "msgctxt without a msgid"},
        BadCatalogue{"StrWithoutId", "# note\nmsgstr \"x\"\n", 2, "msgstr without a msgid"},
        BadCatalogue{"TwoStrs", "msgctxt \"a\"\nmsgid \"A\"\nmsgstr \"x\"\nmsgstr \"y\"\n", 4,
                     "a second msgstr"},
        BadCatalogue{"NoKey", kGoodEntry + "msgid \"B\"\nmsgstr \"b\"\n", 5,
                     "entry without msgctxt"},
        BadCatalogue{"EmptyKey", "\n#, fuzzy\nmsgctxt \"\"\nmsgid \"A\"\nmsgstr \"\"\n", 3,
                     "empty msgctxt"},
        BadCatalogue{"StrayString", kGoodEntry + "# note\n\"loose\"\n", 6,
                     "a string with no keyword"},
        BadCatalogue{"TextAfterString", "msgctxt \"a\" x\n", 1, "unexpected text after the string"},
        BadCatalogue{"MissingQuote", "msgctxt a\n", 1, "expected a quoted string after msgctxt"},
        BadCatalogue{"UnknownEscape", kGoodEntry + "msgctxt \"b\"\nmsgid \"B\"\nmsgstr \"\\q\"\n",
                     7, "unknown escape '\\q'"},
        BadCatalogue{"HexWithoutDigits", "msgctxt \"a\\xg\"\n", 1, "without hex digits"},
        BadCatalogue{"OctalOutOfRange", "msgctxt \"a\\777\"\n", 1, "out of byte range"},
        BadCatalogue{"InvalidUtf8InFile",
                     kGoodEntry + "msgctxt \"b\"\nmsgid \"B\"\nmsgstr \"\xC3(\"\n", 7,
                     "invalid UTF-8"},
        BadCatalogue{"OverlongUtf8", "# \xC0\xAF\n", 1, "invalid UTF-8"},
        BadCatalogue{"SurrogateUtf8", "\n\n# \xED\xA0\x80\n", 3, "invalid UTF-8"},
        BadCatalogue{"TruncatedUtf8", "msgctxt \"a\"\nmsgid \"A\"\nmsgstr \"\xE2\x82", 3,
                     "invalid UTF-8"},
        BadCatalogue{"InvalidUtf8ByEscape", kGoodEntry + "msgctxt \"b\"\nmsgid \"\\303\"\n", 6,
                     "escapes make invalid UTF-8"},
        BadCatalogue{"PluralId", kGoodEntry + "msgctxt \"b\"\nmsgid \"B\"\nmsgid_plural \"Bs\"\n",
                     7, "plural forms are not supported"},
        BadCatalogue{"PluralStr", "msgctxt \"a\"\nmsgid \"A\"\nmsgstr[0] \"x\"\n", 3,
                     "plural forms are not supported"},
        BadCatalogue{
            "NotUtf8Header",
            kGoodEntry + "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n",
            5, "charset is 'iso-8859-1', not UTF-8"},
        BadCatalogue{"TemplateHeader",
                     "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=CHARSET\\n\"\n",
                     1, "charset is 'charset'"},
        BadCatalogue{"TwoHeaders", "msgid \"\"\nmsgstr \"\"\n\nmsgid \"\"\nmsgstr \"\"\n", 4,
                     "a second header entry"}),
    [](const ::testing::TestParamInfo<BadCatalogue>& param) {
      return std::string(param.param.name);
    });

}  // namespace
}  // namespace pelverine::i18n
