/*
 * Builds and checks the encrypted one-note database that travels between computers.
 * FindNoteElement cuts the note out of a database text, Build wraps it in a fresh default database
 * and Encrypt turns that into the bytes to send. Check undoes the encryption and looks for a note,
 * so it and Encrypt must select the same key role.
 */
#include "network/TransferDocument.h"

#include "storage/DatabaseTemplates.h"
#include "storage/DatabaseText.h"
#include "storage/FileCipher.h"
#include "storage/KeyRoles.h"
#include "storage/Markup.h"
#include "storage/RecordNames.h"

namespace zarpine {

TransferDocument::Find TransferDocument::FindNoteElement(std::string_view databaseText, int nid,
                                                         std::string_view& element) {
    const std::string key = Markup::ElementKey(attr::element::kNote, attr::note::kNid, nid);
    const std::size_t start = databaseText.find(key);
    if (start == std::string_view::npos || start == 0)
        return kNoElement;
    // Searched from the element's start, so the end lines of earlier notes are not matched.
    const std::size_t end = databaseText.find(Markup::EndLine(attr::element::kNote), start);
    if (end == std::string_view::npos)
        return kNoEnd;
    // A view into databaseText, valid only while that text lives.
    element = databaseText.substr(start, end - start);
    return kFound;
}

std::string TransferDocument::Build(std::string_view noteElement) {
    // The settings, users and groups of a new database; the administrator's
    // password is left empty, the receiver reads only logins and group names.
    const std::string fresh = DatabaseTemplates::DefaultNotesDatabase("");
    const std::size_t notesAt = fresh.find("<notes>\r\n");
    std::string document = fresh.substr(0, notesAt);
    document += "<notes>\r\n[]]]]]>>>>>\r\n";
    document += noteElement;
    // Closes the note here because FindNoteElement leaves its end line off.
    document += "\r\n[]]]]]>>>>>\r\n</note>\r\n[]]]]]>>>>>\r\n</notes>\r\n[]]]]]>>>>>\r\n</sticker>";
    return document;
}

bool TransferDocument::Encrypt(const std::string& document, std::string& file) {
    FileCipher cipher;
    cipher.SelectRole(KeyRole::Transfer);
    return cipher.Encrypt(document, file);
}

bool TransferDocument::Check(std::string_view file) {
    FileCipher cipher;
    cipher.SelectRole(KeyRole::Transfer);
    std::string text;
    if (!cipher.Decrypt(std::string(file), text))
        return false;
    DatabaseText::NotesSections sections;
    // An empty result from SplitNotes counts as a successful split.
    return DatabaseText::SplitNotes(text, sections).empty() &&
           sections.notes.find("<note nid=") != std::string::npos;
}

} // namespace zarpine
