/*
 * Checks the text functions that find, read and change elements of the stored markup, where long
 * runs of characters mark the start and end of values, bodies and elements. Searching gives
 * positions in the text, and the attribute and body functions then work on one element. Writing a
 * value first breaks up any marker inside it, so that later searches still find the real ones. The
 * last tests cover the conversion of numbers and of 60-byte font records to attribute texts and
 * back. Failures come back as result codes or default values.
 */
#include "storage/Markup.h"

#include <gtest/gtest.h>

namespace zarpine {
namespace {

// Two notes with empty bodies. Id 1 is the beginning of id 10, so a search that compared only part
// of an id would stop at the wrong note.
const std::string kSection = "\r\n<notes>"
                             "\r\n<note nid=|<|<|<|<|<1>|>|>|>|>| title=|<|<|<|<|<a>|>|>|>|>|>\r\n"
                             "<![CDATABEGIN[\r\n]CDATAEND]!>\r\n[]]]]]>>>>>\r\n</note>"
                             "\r\n<note nid=|<|<|<|<|<10>|>|>|>|>| title=|<|<|<|<|<b>|>|>|>|>|>\r\n"
                             "<![CDATABEGIN[\r\n]CDATAEND]!>\r\n[]]]]]>>>>>\r\n</note>";

// The element key must follow a line break, and the id must match up to its closer. The end marker
// is looked for together with the element's own closing tag.
TEST(Markup, FindElementMatchesTheWholeIdOnly) {
    std::size_t start = 0;
    std::size_t end = 0;
    ASSERT_EQ(Markup::FindElement(kSection, "note", "nid", 10, start, end), Markup::kOk);
    // The start is the "<" itself, after the line break that the search needs.
    EXPECT_EQ(kSection.substr(start, 33), "<note nid=|<|<|<|<|<10>|>|>|>|>| ");
    // The end is the line break before the end marker, so the marker and the closing tag are
    // outside the element.
    EXPECT_EQ(kSection.substr(end, 22), "\r\n[]]]]]>>>>>\r\n</note>");
    // 11 and 100 share digits with the stored ids but must not match them.
    for (int id : {11, 100, 0, -1})
        EXPECT_EQ(Markup::FindElement(kSection, "note", "nid", id, start, end), Markup::kNoElement) << id;
    // The end marker is there, but the tag after it belongs to another element, so this counts as
    // a missing end.
    const std::string noEnd = "\r\n<note nid=|<|<|<|<|<3>|>|>|>|>|>\r\n[]]]]]>>>>>\r\n</user>";
    EXPECT_EQ(Markup::FindElement(noEnd, "note", "nid", 3, start, end), Markup::kNoElementEnd);
    // A key at the very start of the text does not count.
    EXPECT_EQ(Markup::FindElement("<note nid=|<|<|<|<|<3>|>|>|>|>|>", "note", "nid", 3, start, end),
              Markup::kNoElement);
}

TEST(Markup, AttributeNamesMatchWhole) {
    // remindTime1 stands before remindTime, and both contain "time" in some form, so a match on
    // part of a name would return 7 or 5 instead of the right value.
    const std::string element =
        "<note nid=|<|<|<|<|<1>|>|>|>|>| remindTime1=|<|<|<|<|<7>|>|>|>|>| "
        "remindTime=|<|<|<|<|<5>|>|>|>|>| time=|<|<|<|<|<3>|>|>|>|>| empty=|<|<|<|<|<>|>|>|>|>|>";
    struct Case {
        const char* name;
        int result;
        const char* value;
    } cases[] = {
        {"time", Markup::kOk, "3"}, {"remindTime", Markup::kOk, "5"},   {"remindTime1", Markup::kOk, "7"},
        {"empty", Markup::kOk, ""}, {"Time", Markup::kNoAttribute, ""}, {"remind", Markup::kNoAttribute, ""},
    };
    for (const Case& c : cases) {
        std::string value;
        EXPECT_EQ(Markup::ReadAttributeValue(element, c.name, value), c.result) << c.name;
        // An empty value is a success, different from a missing attribute, so the result code
        // decides whether the value is compared.
        if (c.result == Markup::kOk) {
            EXPECT_EQ(value, c.value) << c.name;
        }
    }
    std::string value;
    // The opener is found but the text ends before a closer.
    EXPECT_EQ(Markup::ReadAttributeValue("<x a=|<|<|<|<|<unclosed", "a", value), Markup::kNoCloser);
}

TEST(Markup, ReplaceKeepsEverythingElseAndNeverAdds) {
    std::string element =
        "<user uid=|<|<|<|<|<3>|>|>|>|>| login=|<|<|<|<|<bob>|>|>|>|>| maxNotes=|<|<|<|<|<10>|>|>|>|>|>";
    // The new value contains a whole closer, which gets a space after its first character. Without
    // it the value would end after "a" and the rest would spill into the element.
    ASSERT_EQ(Markup::ReplaceAttributeValue(element, "login", "a>|>|>|>|>|b"), Markup::kOk);
    EXPECT_EQ(element, "<user uid=|<|<|<|<|<3>|>|>|>|>| login=|<|<|<|<|<a> |>|>|>|>|b>|>|>|>|>| "
                       "maxNotes=|<|<|<|<|<10>|>|>|>|>|>");
    std::string value;
    ASSERT_EQ(Markup::ReadAttributeValue(element, "login", value), Markup::kOk);
    EXPECT_EQ(value, "a> |>|>|>|>|b");
    const std::string before = element;
    // A missing attribute is reported and not added, and the element must stay exactly as it was.
    EXPECT_EQ(Markup::ReplaceAttributeValue(element, "pass", "x"), Markup::kNoAttribute);
    EXPECT_EQ(element, before);
}

TEST(Markup, BodyGetsItsLineBreakOnFirstWrite) {
    std::string note = "<note nid=|<|<|<|<|<1>|>|>|>|>|>\r\n<![CDATABEGIN[\r\n]CDATAEND]!>";
    std::string body = "unset";
    ASSERT_EQ(Markup::ReadBody(note, body), Markup::kOk);
    EXPECT_EQ(body, "");
    // The body was empty and now reads back as "x" and a line break, so writing adds the break
    // after the text.
    ASSERT_EQ(Markup::ReplaceBody(note, "x"), Markup::kOk);
    ASSERT_EQ(Markup::ReadBody(note, body), Markup::kOk);
    EXPECT_EQ(body, "x\r\n");
    // The second write replaces the first body together with its line break, so there is again one
    // break and not two. The body closer inside the text is broken up like a value's closer.
    ASSERT_EQ(Markup::ReplaceBody(note, "]CDATAEND]!>y"), Markup::kOk);
    ASSERT_EQ(Markup::ReadBody(note, body), Markup::kOk);
    EXPECT_EQ(body, "] CDATAEND]!>y\r\n");
    // No body opener gives the code for a missing attribute, while an opener without its closer
    // gives the code for a missing closer.
    EXPECT_EQ(Markup::ReadBody("<note a>no body", body), Markup::kNoAttribute);
    EXPECT_EQ(Markup::ReadBody("<note><![CDATABEGIN[\r\nno closer", body), Markup::kNoCloser);
}

TEST(Markup, DefuseBreaksEveryReservedToken) {
    // These fields are C strings, which end at a NUL, so the NUL case is checked outside the
    // table.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"|<|<|<|<|<", "| <|<|<|<|<"},      {">|>|>|>|>|", "> |>|>|>|>|"},
        {"[]]]]]>>>>>", "[ ]]]]]>>>>>"},    {"<![CDATABEGIN[", "< ![CDATABEGIN["},
        {"]CDATAEND]!>", "] CDATAEND]!>"},  {"|<|<|<|<|<|<|<|<|<|<", "| <|<|<|<|<| <|<|<|<|<"},
        {"|<|<|<|<|<|<", "| <| <|<|<|<|<"}, {"plain text, <b> & \"q\"", "plain text, <b> & \"q\""},
    };
    // A NUL would end a cipher piece early and cut the file apart on the next load.
    EXPECT_EQ(Markup::DefuseValue(std::string("a\0b", 3)), "ab");
    for (const Case& c : cases) {
        // A space goes in after the first character of a marker. Breaking one can leave another
        // that starts two characters later: six pairs of "|<" hold two overlapping openers, so the
        // result has two spaces, "| <| <|<|<|<|<".
        const std::string out = Markup::DefuseValue(c.in);
        EXPECT_EQ(out, c.out) << c.in;
        // Checks every output for all five markers, so breaking one must not leave or form
        // another.
        for (std::string_view token : {Markup::kValueOpener, Markup::kValueCloser, Markup::kEndMarker,
                                       Markup::kBodyOpener, Markup::kBodyCloser})
            EXPECT_EQ(out.find(token), std::string::npos) << c.in;
    }
}

// A value can contain no closer and still form one too early with the real closer behind it. "x>|"
// would be cut to "x", so its last pair is split into "> |". Values ending in just ">" or "|"
// cause no early match and stay unchanged.
TEST(Markup, AValueEndingLikeTheCloserIsReadBackWhole) {
    struct Case {
        const char* in;
        const char* stored;
    } cases[] = {
        {"x>|", "x> |"}, {">|>|", ">|> |"}, {"y>|>|>|>|>|", "y> |>|>|>|> |"},
        {"x>", "x>"},    {"x|", "x|"},      {">|>|>|>|>", ">|>|>|>|>"},
    };
    for (const Case& c : cases) {
        std::string element =
            "<user uid=|<|<|<|<|<2>|>|>|>|>| login=|<|<|<|<|<guest>|>|>|>|>| pass=|<|<|<|<|<>|>|>|>|>|>";
        ASSERT_EQ(Markup::ReplaceAttributeValue(element, "login", c.in), Markup::kOk) << c.in;
        std::string value;
        ASSERT_EQ(Markup::ReadAttributeValue(element, "login", value), Markup::kOk) << c.in;
        EXPECT_EQ(value, c.stored) << c.in;
        // Reads the attribute after the changed one. Leftover closer characters from a badly cut
        // value would show up here.
        ASSERT_EQ(Markup::ReadAttributeValue(element, "pass", value), Markup::kOk) << c.in;
        EXPECT_EQ(value, "") << c.in;
    }
}

TEST(Markup, ScanningVisitsElementsInOrder) {
    const auto spans = Markup::ScanElements(kSection, "note");
    // Stops on a wrong count, since the next lines index into the list.
    ASSERT_EQ(spans.size(), 2u);
    // A span runs from start up to but not including end, so its length is the difference. The id
    // comes back as text, not as a number.
    EXPECT_EQ(Markup::ListedId(
                  std::string_view(kSection).substr(spans[0].start, spans[0].end - spans[0].start), "nid"),
              "1");
    EXPECT_EQ(Markup::ListedId(
                  std::string_view(kSection).substr(spans[1].start, spans[1].end - spans[1].start), "nid"),
              "10");
    EXPECT_TRUE(Markup::ScanElements("\r\n<notes>", "note").empty());
}

TEST(Markup, NumberConversions) {
    struct Case {
        const char* text;
        // Leading spaces are skipped and reading stops at the first character that is not a digit,
        // so "7x" gives 7 and "abc" gives 0. Values too large for the type stop at its limit.
        int asInt;
        // Negative numbers wrap around: -1 becomes 4294967295. One too small for an int stops at
        // the lowest int first, which wraps to 2147483648.
        std::uint32_t asUnsigned;
    } cases[] = {
        {"12", 12, 12u},
        {"-1", -1, 4294967295u},
        {"", 0, 0u},
        {"abc", 0, 0u},
        {"7x", 7, 7u},
        {" 42", 42, 42u},
        {"99999999999999999999", 2147483647, 4294967295u},
        {"-99999999999999999999", -2147483647 - 1, 2147483648u},
        {"12967678", 12967678, 12967678u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Markup::ToInt(c.text), c.asInt) << c.text;
        EXPECT_EQ(Markup::ToUnsigned(c.text), c.asUnsigned) << c.text;
    }
    EXPECT_EQ(Markup::FormatInt(-5), "-5");
}

TEST(Markup, FontRecordRoundTripKeepsAllSixtyBytes) {
    FontRecord zero;
    // 60 bytes are 480 bits, or 80 characters of 6 bits each, and six zero bits are written as
    // "a".
    EXPECT_EQ(Markup::EncodeFont(zero), std::string(80, 'a'));
    FontRecord font;
    for (std::size_t i = 0; i < FontRecord::kSize; ++i)
        font.bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    // Set after the loop, which would otherwise overwrite the name. Byte 40 keeps its 211 from the
    // loop, 40 * 37 + 11 = 1491 less 5 * 256.
    font.SetFaceName("Arial");
    // Bytes after the face name's NUL survive.
    EXPECT_NE(font.bytes[40], 0);
    const std::string value = Markup::EncodeFont(font);
    ASSERT_EQ(value.size(), 80u);
    FontRecord back;
    EXPECT_TRUE(Markup::DecodeFont(value, back));
    EXPECT_EQ(back, font);
    EXPECT_EQ(back.FaceName(), "Arial");
}

TEST(Markup, DefaultFontsDecode) {
    const FontRecord body = Markup::DecodeFont(
        "8====yaaaaaaaaaaaaaaaEaAaaaaaaaaayeAesCznlCwaByaaaaaaBQppqak6QeaKDEeafBvcqbkAGO3");
    EXPECT_EQ(body.Height(), -13);
    // The stored text and the built-in default must describe the same font, because unreadable
    // values fall back to that default.
    EXPECT_EQ(body, FontRecord::Default());
    const FontRecord title = Markup::DecodeFont(
        "8====yaaaaaaaaaaaaaaaEaAaaB=aaaaayeAesCznlCwaByaaaaaaBQppqak6QeaKDEeafBvcqbkAGO3");
    EXPECT_EQ(title.Height(), -13);
    // The heights are equal, so the two records must differ in some other field.
    EXPECT_NE(title, body);
}

TEST(Markup, InvalidFontValuesGiveTheDefaultFont) {
    const std::string valid = Markup::EncodeFont(FontRecord{});
    // The first four have a wrong length: 0, 1, 79 and 81 characters. The others have the right 80
    // but contain characters outside the alphabet.
    for (const std::string& bad : {std::string(), std::string("0"), valid.substr(1), valid + "a",
                                   valid.substr(0, 79) + "!", std::string(80, ' '), std::string(80, '\0')}) {
        FontRecord font;
        EXPECT_FALSE(Markup::DecodeFont(bad, font)) << bad;
        // A new FontRecord is all zeros and differs from the default, so equality here shows that
        // the failed call filled it in.
        EXPECT_EQ(font, FontRecord::Default());
    }
}

} // namespace
} // namespace zarpine
