#pragma once

#include <string>
#include <string_view>

namespace zarpine {

// Checking, splitting and assembling the whole text of a notes database or
// an address book. Pure text work: no files, no locks, no messages.
class DatabaseText {
public:
    struct NotesSections {
        std::string properties;
        std::string users;
        std::string groups;
        std::string notes;
    };
    struct AddressBookSections {
        std::string groups;
        std::string users;
    };

    // Empty on success, otherwise the message of the first failing check
    // ("Wrong dat file format. Groups END not found." ...). The sections are
    // written only on success.
    static std::string SplitNotes(std::string_view text, NotesSections& sections);
    static std::string SplitAddressBook(std::string_view text, AddressBookSections& sections);

    static std::string AssembleNotes(std::string_view properties, std::string_view users,
                                     std::string_view groups, std::string_view notes);
    static std::string AssembleAddressBook(std::string_view groups, std::string_view users);

    // Section openings and ends as searched.
    static constexpr std::string_view kNotesRoot = "<sticker>\r\n";
    static constexpr std::string_view kPropertiesOpen = "\r\n<properties ";
    static constexpr std::string_view kUsersOpen = "\r\n<users>\r\n";
    static constexpr std::string_view kGroupsOpen = "\r\n<groups>\r\n";
    static constexpr std::string_view kNotesOpen = "\r\n<notes>\r\n";
    static constexpr std::string_view kAddressBookRoot = "<addrbook>\r\n";
    static constexpr std::string_view kAddressGroupsOpen = "\r\n<groups>";
};

} // namespace zarpine
