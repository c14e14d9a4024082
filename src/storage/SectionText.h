#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zarpine {

// One section text of a data file (users, groups, notes, contacts).
//
// The section is the same text that the file holds and the plain
// substring algorithms work on, but a well-formed one is kept cut into its
// elements, each with its own text and an index by id, so that finding,
// changing, adding and removing an element costs the same whatever the size
// of the section. A section is kept cut only while the cut form gives the same
// result as a search over the whole text for every operation below: each
// element begins with its key attribute, holds its end line only at its end
// and its key nowhere else, and only CR LF pairs stand between elements.
// Anything else (a file written by hand, a damaged one) is kept as one plain
// text and searched as such.
class SectionText {
public:
    // header: the section's fixed beginning, such as "\r\n<notes>".
    SectionText(std::string header, std::string elementName, std::string keyAttribute);

    void Assign(std::string_view text);
    void Clear();
    std::string Text() const;
    void AppendTo(std::string& out) const;
    std::size_t Size() const { return indexed ? indexedSize : plain.size(); }
    bool Empty() const { return Size() == 0; }
    bool IsIndexed() const { return indexed; }
    // Keeps the section as one plain text from now on (used by tests to run
    // both forms over the same operations).
    void DropIndex();

    // An element found by Find: valid until the next change of the section.
    struct Element {
        std::size_t start = 0; // plain form: start of the key
        std::size_t end = 0;   // plain form: start of the end line
        const void* node = nullptr;
    };

    // FindElement over the section: Markup's kOk, kNoElement or kNoElementEnd.
    int Find(int id, Element& element) const;
    // The element's text up to, not including, its end line.
    std::string_view ElementText(const Element& element) const;
    // Puts a changed element text back in place of the old one.
    void Replace(const Element& element, std::string_view text);
    // Removes the element, its end line and the two characters after it.
    void Erase(const Element& element);
    // Appends text (CR LF and a new element) at the end of the section.
    void Append(std::string_view text);

    // Scanning: the elements in text order, each from its start up to its end
    // line. Return false from the visitor to stop.
    void ForEach(const std::function<bool(std::string_view)>& visit) const;
    // The highest listed id compared as unsigned numbers; false when there is no element.
    bool HighestId(std::uint32_t& id) const;
    // The id a new element gets: one more than the highest (unsigned), never below floor.
    int NextId(std::uint32_t floor) const;
    static int NextId(bool any, std::uint32_t highest, std::uint32_t floor);

private:
    struct Node {
        std::string lead; // CR LF pairs before the element
        std::string text; // the element through its end line
        std::uint64_t order = 0;
        std::string key;
        std::uint32_t id = 0;
    };

    bool ParseKey(std::string_view element, std::string& key) const;
    bool Cut(std::string_view text);
    void MakePlain();
    void AddToIndex(Node* node);
    void RemoveFromIndex(Node* node);

    std::string header;
    std::string elementName;
    std::string keyAttribute;
    std::string keyLead; // "<note nid=|<|<|<|<|<"
    std::string endLine; // "\r\n[]]]]]>>>>>\r\n</note>"

    bool indexed = false;
    std::string plain;

    std::map<std::uint64_t, Node> nodes; // by order, which is text order
    std::string trailer;                 // CR LF pairs after the last element
    std::size_t indexedSize = 0;
    std::uint64_t nextOrder = 0;
    std::unordered_map<std::string, std::vector<Node*>> byKey;
    std::map<std::uint32_t, std::size_t> idCounts;
};

} // namespace zarpine
