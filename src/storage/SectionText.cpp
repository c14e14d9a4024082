/*
 * Keeps a section either cut into indexed elements or as one plain string, with the flag indexed
 * telling which form is in use. Assign tries Cut first, and ParseKey judges an element there, in
 * Append and in Replace. One element that fails turns the whole section plain, and only a later
 * Assign can cut it again. Find fills in the Element that ElementText, Replace and Erase take, so
 * it has to run first, with no change to the section in between.
 */
#include "storage/SectionText.h"

#include "storage/Markup.h"

#include <algorithm>

namespace zarpine {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Length of the run of CR LF pairs at the start of text.
std::size_t CrLfRun(std::string_view text) {
    std::size_t n = 0;
    // Testing n + 1 keeps a lone CR at the end out of the run: "\r\n\r" gives 2, not 3.
    while (n + 1 < text.size() && text[n] == '\r' && text[n + 1] == '\n')
        n += 2;
    return n;
}

} // namespace

SectionText::SectionText(std::string headerText, std::string element, std::string key)
    : header(std::move(headerText)), elementName(std::move(element)), keyAttribute(std::move(key)) {
    keyLead = "<" + elementName + Markup::AttributeLead(keyAttribute);
    endLine = Markup::EndLine(elementName);
}

void SectionText::Clear() {
    indexed = false;
    plain.clear();
    nodes.clear();
    trailer.clear();
    indexedSize = 0;
    byKey.clear();
    idCounts.clear();
}

void SectionText::Assign(std::string_view text) {
    // nextOrder is not reset here, which does no harm because only the relative order of nodes
    // counts.
    Clear();
    if (!Cut(text)) {
        // Cut may fail after it has already stored some nodes, so they are dropped before the
        // plain text is kept.
        Clear();
        plain.assign(text);
    }
}

bool SectionText::ParseKey(std::string_view element, std::string& key) const {
    // The element must start with its key, end with its end line, and hold
    // neither elsewhere: then a search over the whole section can find it
    // only where it stands.
    if (element.size() < keyLead.size() + endLine.size() || element.substr(0, keyLead.size()) != keyLead)
        return false;
    // The first end line found must also be the last thing in the element. The size test above
    // keeps this subtraction from wrapping below zero.
    if (element.find(endLine) != element.size() - endLine.size())
        return false;
    // Starting at 1 skips the key lead that was just matched at 0.
    if (element.find(keyLead, 1) != npos)
        return false;
    const std::size_t closer = element.find(Markup::kValueCloser, keyLead.size());
    if (closer == npos || closer >= element.size() - endLine.size())
        return false;
    key.assign(element.substr(keyLead.size(), closer - keyLead.size()));
    return true;
}

// Walks the text as header, then runs of CR LF each followed by one element, then a trailer. On
// false the nodes stored so far remain, and Assign clears them.
bool SectionText::Cut(std::string_view text) {
    if (text.substr(0, header.size()) != header)
        return false;
    std::size_t pos = header.size();
    while (true) {
        const std::size_t run = CrLfRun(text.substr(pos));
        // Tested before run == 0, so that a text ending right after an element, or holding nothing
        // but the header, is accepted with an empty trailer.
        if (pos + run == text.size()) {
            trailer.assign(text.substr(pos));
            break;
        }
        if (run == 0)
            return false;
        const std::size_t start = pos + run;
        const std::size_t end = text.find(endLine, start);
        if (end == npos)
            return false;
        const std::size_t stop = end + endLine.size();
        Node node;
        if (!ParseKey(text.substr(start, stop - start), node.key))
            return false;
        node.lead.assign(text.substr(pos, run));
        node.text.assign(text.substr(start, stop - start));
        node.order = nextOrder++;
        node.id = Markup::ToUnsigned(node.key);
        // Orders only grow, so the end is the right hint. The map never moves its nodes, which
        // lets byKey hold pointers to them.
        Node& placed = nodes.emplace_hint(nodes.end(), node.order, std::move(node))->second;
        AddToIndex(&placed);
        pos = stop;
    }
    indexed = true;
    indexedSize = text.size();
    return true;
}

// Nodes with the same key stay sorted by order. If the node of order 2 takes the key that order 4
// already has, the list becomes 2, 4 and Find returns 2, the first in the text.
void SectionText::AddToIndex(Node* node) {
    auto& list = byKey[node->key];
    const auto at = std::upper_bound(list.begin(), list.end(), node,
                                     [](const Node* a, const Node* b) { return a->order < b->order; });
    list.insert(at, node);
    ++idCounts[node->id];
}

// Looks the node up by its current key and id, so it must run before either of them is changed and
// before the node is erased.
void SectionText::RemoveFromIndex(Node* node) {
    auto it = byKey.find(node->key);
    if (it != byKey.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), node), list.end());
        if (list.empty())
            byKey.erase(it);
    }
    auto count = idCounts.find(node->id);
    if (count != idCounts.end() && --count->second == 0)
        idCounts.erase(count);
}

void SectionText::MakePlain() {
    if (!indexed)
        return;
    // The text is built first, because Clear empties the nodes it is made from.
    std::string text = Text();
    Clear();
    plain = std::move(text);
}

void SectionText::DropIndex() {
    MakePlain();
}

std::string SectionText::Text() const {
    if (!indexed)
        return plain;
    std::string out;
    out.reserve(indexedSize);
    AppendTo(out);
    return out;
}

void SectionText::AppendTo(std::string& out) const {
    if (!indexed) {
        out += plain;
        return;
    }
    out += header;
    for (const auto& [order, node] : nodes) {
        out += node.lead;
        out += node.text;
    }
    out += trailer;
}

int SectionText::Find(int id, Element& element) const {
    if (!indexed) {
        return Markup::FindElement(plain, elementName, keyAttribute, id, element.start, element.end);
    }
    // The index matches the key as written, so an id is found only where the key is spelled as
    // FormatInt spells it.
    const auto it = byKey.find(Markup::FormatInt(id));
    if (it == byKey.end() || it->second.empty())
        return Markup::kNoElement;
    // Only the field of the current form is filled in: node here, start and end in the plain form.
    element.node = it->second.front();
    return Markup::kOk;
}

std::string_view SectionText::ElementText(const Element& element) const {
    if (!indexed)
        return std::string_view(plain).substr(element.start, element.end - element.start);
    const auto* node = static_cast<const Node*>(element.node);
    return std::string_view(node->text).substr(0, node->text.size() - endLine.size());
}

void SectionText::Replace(const Element& element, std::string_view text) {
    if (!indexed) {
        plain.replace(element.start, element.end - element.start, text);
        return;
    }
    auto* node = const_cast<Node*>(static_cast<const Node*>(element.node));
    // The new text is copied before the old one is overwritten, so text may be a view that
    // ElementText returned.
    std::string full(text);
    full += endLine;
    std::string key;
    const bool clean = ParseKey(full, key);
    // With a section of 1000, an old text of 80 and a new one of 95, this gives 1015.
    indexedSize = indexedSize - node->text.size() + full.size();
    node->text = std::move(full);
    // The node already holds the new text, so the plain form built here includes the change.
    if (!clean) {
        MakePlain();
        return;
    }
    // The order stays as it was, so the element keeps its place in the text under its new key.
    if (key != node->key) {
        RemoveFromIndex(node);
        node->key = std::move(key);
        node->id = Markup::ToUnsigned(node->key);
        AddToIndex(node);
    }
}

void SectionText::Erase(const Element& element) {
    if (!indexed) {
        // Erasing clamps at the end of the text, as the last element has no CR LF after it.
        plain.erase(element.start, element.end + endLine.size() + 2 - element.start);
        return;
    }
    auto* node = const_cast<Node*>(static_cast<const Node*>(element.node));
    auto it = nodes.find(node->order);
    auto next = std::next(it);
    // The two characters after the element belong to the next element's lead or, after the last
    // element, to the trailer.
    std::string& after = next == nodes.end() ? trailer : next->second.lead;
    const std::size_t cut = std::min<std::size_t>(2, after.size());
    indexedSize -= node->text.size() + cut;
    // The erased element's own lead survives in front of what remains. With "\r\n" on both sides,
    // one "\r\n" is left. This has to happen before the node, which owns that lead, is erased.
    after = node->lead + after.substr(cut);
    RemoveFromIndex(node);
    nodes.erase(it);
}

void SectionText::Append(std::string_view text) {
    if (!indexed) {
        plain += text;
        return;
    }
    const std::size_t run = CrLfRun(text);
    // Nothing but CR LF pairs, or an empty text, only lengthens the trailer.
    if (run == text.size()) {
        trailer += text;
        indexedSize += text.size();
        return;
    }
    Node node;
    if (run == 0 || !ParseKey(text.substr(run), node.key)) {
        MakePlain();
        plain += text;
        return;
    }
    // The old trailer now stands between two elements, so it becomes part of the new lead. Its
    // length is already in indexedSize, which grows below by text alone.
    node.lead = trailer + std::string(text.substr(0, run));
    trailer.clear();
    node.text.assign(text.substr(run));
    node.order = nextOrder++;
    node.id = Markup::ToUnsigned(node.key);
    Node& placed = nodes.emplace_hint(nodes.end(), node.order, std::move(node))->second;
    AddToIndex(&placed);
    indexedSize += text.size();
}

void SectionText::ForEach(const std::function<bool(std::string_view)>& visit) const {
    if (!indexed) {
        const std::string_view all(plain);
        for (const Markup::Span& span : Markup::ScanElements(all, elementName))
            if (!visit(all.substr(span.start, span.end - span.start)))
                return;
        return;
    }
    for (const auto& [order, node] : nodes)
        if (!visit(std::string_view(node.text).substr(0, node.text.size() - endLine.size())))
            return;
}

int SectionText::NextId(bool any, std::uint32_t highest, std::uint32_t floor) {
    // Highest 7 with floor 0 gives 8, and no element with floor 100 gives 100.
    std::uint32_t next = any ? highest + 1 : 0;
    if (next < floor)
        next = floor;
    return static_cast<int>(next);
}

int SectionText::NextId(std::uint32_t floor) const {
    std::uint32_t highest = 0;
    const bool any = HighestId(highest);
    return NextId(any, highest, floor);
}

bool SectionText::HighestId(std::uint32_t& id) const {
    if (!indexed) {
        bool any = false;
        id = 0;
        ForEach([&](std::string_view element) {
            const std::uint32_t v = Markup::ToUnsigned(Markup::ListedId(element, keyAttribute));
            id = any ? std::max(id, v) : v;
            any = true;
            return true;
        });
        return any;
    }
    if (idCounts.empty())
        return false;
    // idCounts is sorted by unsigned id, so its last entry is the highest.
    id = idCounts.rbegin()->first;
    return true;
}

} // namespace zarpine
