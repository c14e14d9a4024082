#pragma once

#include <string>
#include <string_view>

namespace zarpine {

// The document that carries one note to another computer: a complete notes
// database holding the default settings, users and groups and that one
// note's element, encrypted with the transfer key.
class TransferDocument {
public:
    enum Find { kFound = 0, kNoElement = 1, kNoEnd = 2 };

    // The note's element in a notes-database text: from its opening
    // "<note nid=...>" up to, not including, its closing end line.
    static Find FindNoteElement(std::string_view databaseText, int nid, std::string_view& element);
    static std::string Build(std::string_view noteElement);
    // The bytes that travel: the document in 32-byte pieces under the transfer key.
    static bool Encrypt(const std::string& document, std::string& file);
    // Whether file is what a sender makes: it decrypts under the transfer key
    // to a notes-database document that holds a note. Shows nothing.
    static bool Check(std::string_view file);
};

} // namespace zarpine
