// A decrypted data file is outside input: any bytes must check, split and
// list without a crash, and a text that passes must survive a save and a
// second load unchanged.
#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/DatabaseText.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static zarpine::ScriptedMessages* messages = new zarpine::ScriptedMessages();
    messages->Clear();
    const std::string text(reinterpret_cast<const char*>(data), size);

    zarpine::CNotesDatabase db;
    if (db.LoadNotesText(text)) {
        const std::string once = db.NotesText();
        for (int nid : db.ListAllNotes()) {
            db.GetNoteBody(nid);
            db.GetNoteAttachedFiles(nid, zarpine::CNotesDatabase::kAllAttachments);
        }
        db.ListUsers();
        db.ListGroups();
        if (!db.LoadNotesText(once) || db.NotesText() != once)
            __builtin_trap();
    }
    if (db.LoadForeignText(text))
        db.ListNotes(zarpine::DbSource::Foreign);
    if (db.LoadAddressBookText(text)) {
        const std::string once = db.AddressBookText();
        db.ListAddrBkGroups();
        if (!db.LoadAddressBookText(once) || db.AddressBookText() != once)
            __builtin_trap();
    }
    return 0;
}
