#pragma once

#include "storage/FontRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zarpine {

// The primitives of the data files' markup. Texts are never parsed into a
// tree: values are found and replaced by plain substring search, exactly as
// every copy of the program does, so files stay interchangeable.
class Markup {
public:
    // Reserved tokens, in the order in which DefuseValue treats them.
    static constexpr std::string_view kValueOpener = "|<|<|<|<|<";
    static constexpr std::string_view kValueCloser = ">|>|>|>|>|";
    static constexpr std::string_view kEndMarker = "[]]]]]>>>>>";
    static constexpr std::string_view kBodyOpener = "<![CDATABEGIN[";
    static constexpr std::string_view kBodyCloser = "]CDATAEND]!>";
    // The body opener as searched and written: followed by CR LF.
    static constexpr std::string_view kBodyOpenerLine = "<![CDATABEGIN[\r\n";
    static constexpr std::string_view kCrLf = "\r\n";

    // Results of the primitives; 1..4 are the error numbers the record
    // operations show in their captions ("Error 1".."Error 4").
    enum Result : int {
        kOk = 0,
        kNoElement = 1,
        kNoElementEnd = 2,
        kNoAttribute = 3,
        kNoCloser = 4,
    };

    // "\r\n[]]]]]>>>>>\r\n</name>": the line that ends an element or a section.
    static std::string EndLine(std::string_view name);
    // "<name key=|<|<|<|<|<id>|>|>|>|>|": the start of the element with that id.
    static std::string ElementKey(std::string_view name, std::string_view keyAttribute, int id);
    // " name=|<|<|<|<|<": where an attribute's text begins.
    static std::string AttributeLead(std::string_view name);
    // " name=|<|<|<|<|<value>|>|>|>|>|" with the value as given (no defusing).
    static std::string AttributeText(std::string_view name, std::string_view value);

    // Finds the element with that id in a section text: start of its key and
    // start of its end line. kNoElement or kNoElementEnd on failure.
    static int FindElement(std::string_view section, std::string_view name, std::string_view keyAttribute,
                           int id, std::size_t& start, std::size_t& end);
    static int ReadAttributeValue(std::string_view element, std::string_view name, std::string& value);
    // Replaces the value in place (defused); never adds a missing attribute.
    static int ReplaceAttributeValue(std::string& element, std::string_view name, std::string_view value);
    static int ReadBody(std::string_view element, std::string& body);
    static int ReplaceBody(std::string& element, std::string_view body);
    // Breaks every reserved token by a space after its first character, in
    // two passes over the five tokens. Cannot be undone. NUL characters,
    // which the file format cannot hold, are dropped.
    static std::string DefuseValue(std::string_view text);
    // DefuseValue for an attribute, whose value the closer follows: a value
    // ending in ">|" would run into the closer and be read back cut short at
    // its first ">|>|>|>|>|", so that ending is broken too ("> |").
    static std::string DefuseAttributeValue(std::string_view text);

    // Visits the elements of one kind in text order. Each span runs from the
    // "\r\n<name " that starts the element to the start of its end line.
    struct Span {
        std::size_t start;
        std::size_t end;
    };
    static std::vector<Span> ScanElements(std::string_view text, std::string_view name);
    // The id an element is listed with: the text between " key=" + opener and
    // the next closer; empty when there is none.
    static std::string ListedId(std::string_view element, std::string_view keyAttribute);
    // Whether the element holds the exact attribute text " name=|<..value..>|".
    static bool HasAttributeValue(std::string_view element, std::string_view name, std::string_view value);

    // Value conversions. Non-numeric text reads as 0; digits stop at the first
    // other character; values out of range saturate.
    static int ToInt(std::string_view text);
    static std::uint32_t ToUnsigned(std::string_view text);
    static std::string FormatInt(int value);

    // The 80-character font values.
    static constexpr std::string_view kFontAlphabet =
        "aAbBcCdDeEfFgGhHiIjJkKlLmMnNoOpPqQrRsStTuUvVwWxXyYzZ0123456789+=";
    static constexpr std::size_t kFontValueSize = 80;
    static std::string EncodeFont(const FontRecord& font);
    // A value that is not 80 characters of the alphabet gives FontRecord::Default()
    // and false.
    static bool DecodeFont(std::string_view value, FontRecord& font);
    static FontRecord DecodeFont(std::string_view value);
};

} // namespace zarpine
