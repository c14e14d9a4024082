#pragma once

// A notes database of many notes in a temporary folder, for the benchmarks.
#include "storage/CNotesDatabase.h"
#include "storage/DatabaseTemplates.h"
#include "storage/RecordNames.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

namespace zarpine::bench {

struct BenchDatabase {
    QTemporaryDir dir;
    std::unique_ptr<CNotesDatabase> db;
};

// The default database with that many notes of the guest, each titled
// "Note <nid>" and holding body(nid).
inline std::unique_ptr<BenchDatabase> MakeDatabase(int notes, const std::function<std::string(int)>& body) {
    auto d = std::make_unique<BenchDatabase>();
    d->db = std::make_unique<CNotesDatabase>(d->dir.path(), QDir(d->dir.path()).filePath("sticker.dat"));
    d->db->LoadNotesText(DatabaseTemplates::DefaultNotesDatabase("1"));
    for (int i = 0; i < notes; ++i) {
        const int nid = d->db->AddNote(2, 1);
        d->db->SetNoteAttribute(nid, attr::note::kTitle, "Note " + std::to_string(nid));
        d->db->SetNoteBody(nid, body(nid));
    }
    return d;
}

} // namespace zarpine::bench
