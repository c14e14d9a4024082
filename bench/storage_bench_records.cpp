// Record operations and whole-file saves and loads on databases of many notes,
// each with a 1 KiB RTF body: the cost of a record operation must not grow
// with the number of notes.
#include "BenchDatabase.h"
#include "storage/CNotesDatabase.h"
#include "storage/DatabaseTemplates.h"
#include "storage/RecordNames.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using zarpine::CNotesDatabase;
namespace attr = zarpine::attr;

// The result is always 1023 bytes. The header has 48 and each sentence 28, so 35 sentences reach
// 1028; the resize cuts that to 1022 and the closing brace is added last. Adding the brace before
// the cut would lose it and leave the RTF group open.
std::string RtfBody() {
    std::string body = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    while (body.size() < 1020)
        body += "Lorem ipsum dolor sit amet. ";
    body.resize(1022);
    body += "}";
    return body;
}

// Every note gets the same body. The callback holds a reference to the local string, so it may be
// called only while this function runs.
std::unique_ptr<zarpine::bench::BenchDatabase> MakeDatabase(int notes) {
    const std::string body = RtfBody();
    return zarpine::bench::MakeDatabase(notes, [&body](int) { return body; });
}

void BM_GetNoteAttribute(benchmark::State& state) {
    const int notes = static_cast<int>(state.range(0));
    auto d = MakeDatabase(notes);
    // The fixed seed gives the same sequence of notes in every run, which keeps results
    // comparable.
    std::mt19937 rng(7);
    for (auto _ : state) {
        // The remainder is 0 to notes - 1, and adding 1 turns it into an id from 1 to notes: with
        // 10000 notes, a remainder of 9999 reads note 10000. The argument must not be zero, as it
        // is the divisor.
        const int nid = static_cast<int>(rng() % static_cast<unsigned>(notes)) + 1;
        benchmark::DoNotOptimize(d->db->GetNoteAttribute(nid, attr::note::kTitle));
    }
}
BENCHMARK(BM_GetNoteAttribute)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Peers that send note requests with a wrong password make the receiver check
// a password hash each time; record operations must not wait for those checks.
// Counters: the median and 99th percentile of one read, in microseconds.
void BM_GetNoteAttributeDuringLoginFlood(benchmark::State& state) {
    constexpr int kFloodThreads = 8;
    const int notes = static_cast<int>(state.range(0));
    auto d = MakeDatabase(notes);
    const int uid = d->db->AddUser();
    d->db->SetUserAttribute(uid, attr::user::kLogin, "peer");
    d->db->SetUserAttribute(uid, attr::user::kPass, "the right one");
    // Both values are shared between this thread and the flood threads, hence the atomics. They
    // are declared before the threads and must outlive them, because the lambdas capture by
    // reference.
    std::atomic<bool> stop{false};
    std::atomic<long> checks{0};
    std::vector<std::thread> flood;
    for (int i = 0; i < kFloodThreads; ++i)
        flood.emplace_back([&] {
            while (!stop.load()) {
                benchmark::DoNotOptimize(d->db->FindUserByLoginAndPass("peer", "wrong"));
                checks.fetch_add(1);
            }
        });
    // The flood is under way before the reads start.
    while (checks.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::mt19937 rng(7);
    std::vector<double> micros;
    for (auto _ : state) {
        const int nid = static_cast<int>(rng() % static_cast<unsigned>(notes)) + 1;
        // Each read is timed separately because the framework reports only an average, which would
        // hide a few slow reads. The counters leave out the growth of the vector, but the
        // framework's own time includes it.
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(d->db->GetNoteAttribute(nid, attr::note::kTitle));
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    // The flag must be set before the joins, or the flood loops would never end. The joins must
    // come before the function returns: destroying a joinable thread terminates the program, and
    // the threads still use the database.
    stop = true;
    for (std::thread& thread : flood)
        thread.join();
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        // The indexes rely on the sort above. With 1000 samples they are 500 and 990, and the
        // second stays below the size for any number of samples except zero.
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    }
    state.counters["checks"] = static_cast<double>(checks.load());
}
// The longer minimum time collects more samples, which steadies the 99th percentile.
BENCHMARK(BM_GetNoteAttributeDuringLoginFlood)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_SetNoteAttribute(benchmark::State& state) {
    const int notes = static_cast<int>(state.range(0));
    auto d = MakeDatabase(notes);
    std::mt19937 rng(7);
    int i = 0;
    for (auto _ : state) {
        const int nid = static_cast<int>(rng() % static_cast<unsigned>(notes)) + 1;
        // The value rises with every iteration, so no write in a run repeats an earlier value.
        d->db->SetNoteAttribute(nid, attr::note::kXPos, ++i);
    }
}
// Two sizes make growth visible: if the cost does not depend on the number of notes, both report
// about the same time.
BENCHMARK(BM_SetNoteAttribute)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_AddNote(benchmark::State& state) {
    auto d = MakeDatabase(static_cast<int>(state.range(0)));
    // The notes added stay in the database, so the run starts at the given count and later
    // iterations work on a larger one.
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
    // Loading needs a file, so one is saved before the timed loop. If that fails there is nothing
    // to measure and the run ends here.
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
