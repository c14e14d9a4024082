// Record operations on fuzzed section texts. The input is a users, a groups
// and a notes section (separated by NUL bytes) followed by operation bytes.
// Every operation runs on the engine's indexed sections and on plain ones:
// results and texts must agree, and nothing may crash.
#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/DatabaseText.h"
#include "storage/Markup.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The operations pick a name and a value with the same byte modulo 9, so both tables must keep
// nine entries. A byte of 10 gives index 1: the name "nid" with the value "1".
const char* const kNames[] = {"title",      "nid",      "uid",   "gid",  "isDeleted",
                              "deleteTime", "priority", "login", "gName"};
// Several values contain the marks that enclose values and records in the database text, so that a
// value which is not kept apart from the structure around it would disturb later searches.
const char* const kValues[] = {"",
                               "1",
                               "-1",
                               "x>|>|>|>|>|",
                               "|<|<|<|<|<",
                               "<note nid=|<|<|<|<|<1>|>|>|>|>|",
                               "![CDATABEGIN[\r\n",
                               "\r\n<note ",
                               "]CDATAEND]!>"};

// The result has exactly the requested number of parts. Missing ones are empty, and the last keeps
// any further NUL bytes: "a", NUL, "b" split in four gives "a", "b", "" and "".
std::vector<std::string> Split(const std::string& text, std::size_t parts) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t i = 0; i + 1 < parts; ++i) {
        const std::size_t nul = text.find('\0', from);
        if (nul == std::string::npos) {
            out.push_back(text.substr(from));
            from = text.size();
        } else {
            out.push_back(text.substr(from, nul - from));
            from = nul + 1;
        }
    }
    out.push_back(from < text.size() ? text.substr(from) : std::string());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static zarpine::ScriptedMessages* messages = new zarpine::ScriptedMessages();
    messages->Clear();
    const std::vector<std::string> parts = Split(std::string(reinterpret_cast<const char*>(data), size), 4);
    // The properties are fixed and each fuzzed part follows its section's opening tag, so inputs
    // reach the records without having to find these tags first.
    const std::string text = zarpine::DatabaseText::AssembleNotes(
        "\r\n<properties deleteMax=|<|<|<|<|<2>|>|>|>|>| width=|<|<|<|<|<9>|>|>|>|>|>",
        "\r\n<users>" + parts[0], "\r\n<groups>" + parts[1], "\r\n<notes>" + parts[2]);

    zarpine::CNotesDatabase fast;
    zarpine::CNotesDatabase plain;
    if (!fast.LoadNotesText(text) || !plain.LoadNotesText(text))
        return 0;
    // The indexes are dropped only after both objects have loaded the same text, so any later
    // difference comes from how the sections are searched and edited.
    plain.DropIndexes();
    // Both clocks stand still at the same value. With a real clock, a second could pass between
    // the paired calls and make equal operations store different times.
    fast.SetClock([] { return 5; });
    plain.SetClock([] { return 5; });
    const std::string& ops = parts[3];
    // An operation takes three bytes, and one or two left at the end are ignored. The limit of 300
    // bytes allows at most 100 operations per input.
    for (std::size_t i = 0; i + 2 < ops.size() && i < 300; i += 3) {
        // The signed remainder lies between -7 and 7, so zero and negative ids are tried as well:
        // byte 0xFF gives -1 and byte 10 gives 2.
        const int id = static_cast<signed char>(ops[i + 1]) % 8;
        const char* name = kNames[static_cast<unsigned char>(ops[i + 2]) % 9];
        const char* value = kValues[static_cast<unsigned char>(ops[i + 2]) % 9];
        bool same = true;
        switch (static_cast<unsigned char>(ops[i]) % 12) {
        case 0:
            // Each change must be made to both objects, or they would differ from here on for a
            // reason that is no error.
            same = fast.AddNote(id, id) == plain.AddNote(id, id);
            break;
        case 1:
            same = fast.DeleteNote(id) == plain.DeleteNote(id);
            break;
        case 2:
            // Nothing is returned to compare. A difference shows in a later read or in the
            // comparison of the whole texts at the end.
            fast.SetNoteAttribute(id, name, value);
            plain.SetNoteAttribute(id, name, value);
            break;
        case 3:
            same = fast.GetNoteAttribute(id, name) == plain.GetNoteAttribute(id, name);
            break;
        case 4:
            fast.SetNoteBody(id, value);
            plain.SetNoteBody(id, value);
            same = fast.GetNoteBody(id) == plain.GetNoteBody(id);
            break;
        case 5:
            same = fast.AttachFileToNote(id, 1, value) == plain.AttachFileToNote(id, 1, value);
            break;
        case 6:
            fast.DetachFileFromNote(id, 1);
            plain.DetachFileFromNote(id, 1);
            break;
        case 7:
            fast.MarkNoteDeleted(id, 1);
            plain.MarkNoteDeleted(id, 1);
            break;
        case 8:
            // If the user ids differ, the groups are not added at all, which does no harm because
            // the trap below then ends the run.
            same = fast.AddUser() == plain.AddUser() && fast.AddGroup() == plain.AddGroup();
            break;
        case 9:
            fast.DeleteUser(id);
            plain.DeleteUser(id);
            fast.DeleteGroup(id);
            plain.DeleteGroup(id);
            break;
        case 10:
            fast.SetGroupAttribute(id, name, value);
            plain.SetGroupAttribute(id, name, value);
            same = fast.FindGroupByName(value) == plain.FindGroupByName(value) &&
                   fast.GetUserID(value) == plain.GetUserID(value);
            break;
        default:
            same = fast.ListNotes() == plain.ListNotes() && fast.ListUsers() == plain.ListUsers() &&
                   fast.GetNoteAttachedFiles(id, 5) == plain.GetNoteAttachedFiles(id, 5) &&
                   fast.IsNoteAttached(id) == plain.IsNoteAttached(id);
            break;
        }
        if (!same)
            __builtin_trap();
    }
    // This catches differences that no operation reported, such as those left by the calls without
    // a result.
    if (fast.NotesText() != plain.NotesText())
        __builtin_trap();
    return 0;
}
