#pragma once

#include "storage/CNotesDatabase.h"
#include "storage/DatabaseTemplates.h"
#include "storage/RecordNames.h"
#include "support/TempFolder.h"

#include <memory>

namespace zarpine::test {

// A fresh notes database in the folder holding one note of the guest, "Shopping",
// 240 x 180 at (100, 80); nid 0 when it could not be made.
inline std::unique_ptr<CNotesDatabase> OneNoteDatabase(const TempFolder& folder, int& nid) {
    auto db = std::make_unique<CNotesDatabase>(folder.Path(), folder.File(QStringLiteral("sticker.dat")));
    db->Initialize();
    nid = db->LoadNotesText(DatabaseTemplates::DefaultNotesDatabase("X")) ? db->AddNote(2, 1) : 0;
    if (nid <= 0)
        return db;
    db->SetNoteAttribute(nid, attr::note::kTitle, "Shopping");
    db->SetNoteAttribute(nid, attr::note::kXPos, 100);
    db->SetNoteAttribute(nid, attr::note::kYPos, 80);
    db->SetNoteAttribute(nid, attr::note::kWidth, 240);
    db->SetNoteAttribute(nid, attr::note::kHeight, 180);
    return db;
}

} // namespace zarpine::test
