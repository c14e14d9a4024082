/*
 * Cuts the text of a notes database or an address book into its sections and joins sections back
 * into such a text. Splitting checks the root line first, then walks forward with one shared
 * position, so each section is searched only behind the end of the one before it. Sections are
 * held as views and copied to the caller once the last one is found. Assembling writes the same
 * section order and adds the root line and the end lines itself.
 */
#include "storage/DatabaseText.h"

#include "storage/Markup.h"
#include "storage/RecordNames.h"

namespace zarpine {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// One section: its opening searched from `from`, its end line searched from
// the opening. On success `from` moves past the end line.
bool FindSection(std::string_view text, std::string_view open, std::string_view name, std::size_t& from,
                 std::string_view& section, bool& endMissing) {
    endMissing = false;
    // The earliest match for the properties is at 9: the CR LF that closes the nine characters of
    // the root tag is also the start of the opening.
    const std::size_t start = text.find(open, from);
    if (start == npos || start == 0)
        return false;
    const std::string end = Markup::EndLine(name);
    // The first end line behind the opening closes the section, so the content must not contain
    // that same end line.
    const std::size_t stop = text.find(end, start);
    if (stop == npos) {
        endMissing = true;
        return false;
    }
    // The section keeps the CR LF and tag of its opening but not its end line.
    section = text.substr(start, stop - start);
    // The CR LF behind the end line stays unread because the next opening has to match it.
    from = stop + end.size();
    return true;
}

} // namespace

std::string DatabaseText::SplitNotes(std::string_view text, NotesSections& sections) {
    // A text shorter than the root gives a shorter substr, which compares unequal instead of
    // throwing.
    if (text.substr(0, kNotesRoot.size()) != kNotesRoot)
        return "Wrong dat file format.";
    struct Step {
        std::string_view open;
        std::string_view name;
        const char* missing;
        const char* endMissing;
    };
    // The order is the file order. With groups placed before users, the search for groups starts
    // behind the users and reports "Groups not found."
    const Step steps[] = {
        {kPropertiesOpen, attr::element::kProperties, "Wrong dat file format. Properties not found.",
         "Wrong dat file format. Properties END not found."},
        {kUsersOpen, attr::element::kUsers, "Wrong dat file format. Users not found.",
         "Wrong dat file format. Users END not found."},
        {kGroupsOpen, attr::element::kGroups, "Wrong dat file format. Groups not found.",
         "Wrong dat file format. Groups END not found."},
        {kNotesOpen, attr::element::kNotes, "Wrong dat file format. Notes not found.",
         "Wrong dat file format. Notes END not found."},
    };
    std::string_view found[4];
    std::size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        bool endMissing = false;
        if (!FindSection(text, steps[i].open, steps[i].name, from, found[i], endMissing))
            return endMissing ? steps[i].endMissing : steps[i].missing;
    }
    sections.properties.assign(found[0]);
    sections.users.assign(found[1]);
    sections.groups.assign(found[2]);
    sections.notes.assign(found[3]);
    return {};
}

std::string DatabaseText::SplitAddressBook(std::string_view text, AddressBookSections& sections) {
    if (text.substr(0, kAddressBookRoot.size()) != kAddressBookRoot)
        return "Wrong addrbook.dat file format.";
    std::size_t from = 0;
    std::string_view groups;
    std::string_view users;
    bool endMissing = false;
    // Groups come first here, and their opening needs no line break after the tag.
    if (!FindSection(text, kAddressGroupsOpen, attr::element::kGroups, from, groups, endMissing))
        return endMissing ? "Wrong addrbook.dat file format. Groups END not found."
                          : "Wrong addrbook.dat file format. Groups not found.";
    if (!FindSection(text, kUsersOpen, attr::element::kUsers, from, users, endMissing))
        return endMissing ? "Wrong addrbook.dat file format. Users END not found."
                          : "Wrong addrbook.dat file format. Users not found.";
    sections.groups.assign(groups);
    sections.users.assign(users);
    return {};
}

std::string DatabaseText::AssembleNotes(std::string_view properties, std::string_view users,
                                        std::string_view groups, std::string_view notes) {
    std::string text;
    // Only a capacity hint; the string still grows if the fixed parts need more.
    text.reserve(properties.size() + users.size() + groups.size() + notes.size() + 160);
    text += "<sticker>\r\n";
    // Each part must bring its own opening tag, since only its end line is added here.
    text += properties;
    text += Markup::EndLine(attr::element::kProperties);
    text += "\r\n";
    text += users;
    text += Markup::EndLine(attr::element::kUsers);
    text += "\r\n";
    text += groups;
    text += Markup::EndLine(attr::element::kGroups);
    text += "\r\n";
    text += notes;
    text += Markup::EndLine(attr::element::kNotes);
    text += "\r\n";
    text += Markup::EndLine(attr::element::kSticker);
    return text;
}

std::string DatabaseText::AssembleAddressBook(std::string_view groups, std::string_view users) {
    std::string text = "<addrbook>\r\n";
    text += groups;
    text += Markup::EndLine(attr::element::kGroups);
    text += "\r\n";
    text += users;
    text += Markup::EndLine(attr::element::kUsers);
    text += "\r\n";
    text += Markup::EndLine(attr::element::kAddrBook);
    return text;
}

} // namespace zarpine
