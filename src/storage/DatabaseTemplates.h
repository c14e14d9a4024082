#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zarpine {

// The texts of a new database and of new elements, byte for byte as every
// copy of the program writes them.
class DatabaseTemplates {
public:
    using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;

    // The properties and their defaults, in file order.
    static const Attributes& DefaultProperties();
    // The properties that a new note copies, paired with the note attribute that receives them.
    static const Attributes& NotePropertyCopies();
    // The contact attributes of the address book, in file order.
    static const std::vector<std::string_view>& ContactAttributes();

    // A leaf element: "<name" + attributes + ">" CR LF + content + end line.
    // Values are written as given; callers defuse what came from outside.
    static std::string LeafElement(std::string_view name, const Attributes& attributes,
                                   std::string_view content = {});

    // The whole default notes database; adminPass is the stored form of the
    // initial administrator password.
    static std::string DefaultNotesDatabase(std::string_view adminPass);
    static std::string DefaultAddressBook();

    // New elements, without the CR LF that precedes them in their section.
    static std::string NewUser(int uid);
    static std::string NewGroup(int gid);
    // propertyText(name) gives the current text of a property. A received
    // note also gets attr::note::kIsReceived, set.
    template <class PropertyText>
    static std::string NewNote(int nid, int uid, int gid, PropertyText propertyText, bool received = false) {
        std::vector<std::string> copies;
        for (const auto& [property, attribute] : NotePropertyCopies())
            copies.push_back(propertyText(property));
        return NewNoteFrom(nid, uid, gid, copies, received);
    }
    static std::string NewFile(int fid, int type, std::string_view defusedName);
    static std::string NewContact(int uid);
    static std::string NewAddressGroup(int gid);

    // The empty body of a new note.
    static constexpr std::string_view kEmptyBody = "<![CDATABEGIN[\r\n]CDATAEND]!>";

private:
    static std::string NewNoteFrom(int nid, int uid, int gid, const std::vector<std::string>& copies,
                                   bool received);
};

} // namespace zarpine
