// Record operations and whole-file saves and loads on databases of many notes,
// each with a 1 KiB RTF body: the cost of a record operation must not grow
// with the number of notes.
#include "storage/CNotesDatabase.h"
#include "storage/DatabaseTemplates.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

namespace {

using zarpine::CNotesDatabase;

std::string RtfBody() {
    std::string body = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    while (body.size() < 1020)
        body += "Lorem ipsum dolor sit amet. ";
    body.resize(1022);
    body += "}";
    return body;
}

struct Database {
    QTemporaryDir dir;
    std::unique_ptr<CNotesDatabase> db;
};

std::unique_ptr<Database> MakeDatabase(int notes) {
    auto d = std::make_unique<Database>();
    d->db = std::make_unique<CNotesDatabase>(d->dir.path(), QDir(d->dir.path()).filePath("sticker.dat"));
    d->db->LoadNotesText(zarpine::DatabaseTemplates::DefaultNotesDatabase("1"));
    const std::string body = RtfBody();
    for (int i = 0; i < notes; ++i) {
        const int nid = d->db->AddNote(2, 1);
        d->db->SetNoteAttribute(nid, "title", "Note " + std::to_string(nid));
        d->db->SetNoteBody(nid, body);
    }
    return d;
}

void BM_GetNoteAttribute(benchmark::State& state) {
    const int notes = static_cast<int>(state.range(0));
    auto d = MakeDatabase(notes);
    std::mt19937 rng(7);
    for (auto _ : state) {
        const int nid = static_cast<int>(rng() % static_cast<unsigned>(notes)) + 1;
        benchmark::DoNotOptimize(d->db->GetNoteAttribute(nid, "title"));
    }
}
BENCHMARK(BM_GetNoteAttribute)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SetNoteAttribute(benchmark::State& state) {
    const int notes = static_cast<int>(state.range(0));
    auto d = MakeDatabase(notes);
    std::mt19937 rng(7);
    int i = 0;
    for (auto _ : state) {
        const int nid = static_cast<int>(rng() % static_cast<unsigned>(notes)) + 1;
        d->db->SetNoteAttribute(nid, "xPos", ++i);
    }
}
BENCHMARK(BM_SetNoteAttribute)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_AddNote(benchmark::State& state) {
    auto d = MakeDatabase(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(d->db->AddNote(2, 1));
}
BENCHMARK(BM_AddNote)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Save(benchmark::State& state) {
    auto d = MakeDatabase(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!d->db->SaveNotesDatabase())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_Save)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
    auto d = MakeDatabase(static_cast<int>(state.range(0)));
    if (!d->db->SaveNotesDatabase()) {
        state.SkipWithError("save failed");
        return;
    }
    for (auto _ : state) {
        if (!d->db->LoadNotesDatabase())
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_Load)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
