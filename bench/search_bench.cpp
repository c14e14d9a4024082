// A search over every note of a large database: 1 KiB rich-text bodies with
// formatted runs, the default options (titles and bodies, any case, all
// notes) and a text found nowhere, so each note is matched in full.
// BM_Search runs with every body's text already kept, as every search after
// the first does; BM_SearchFirst reads each body anew.
#include "BenchDatabase.h"
#include "tools/SearchNotes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using zarpine::SearchNotes;

constexpr std::string_view kOptions = "search_in_titles search_in_notes all_notes";

std::string RtfBody(int nid) {
    std::string body = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int run = 0; body.size() < 1000; ++run)
        body += (run % 2 ? "\\b0 " : "\\b ") + std::string("Lorem ipsum dolor ") + std::to_string(nid + run) +
                " sit amet caf\\u233?. ";
    body += "}";
    return body;
}

void BM_Search(benchmark::State& state) {
    auto d = zarpine::bench::MakeDatabase(static_cast<int>(state.range(0)), RtfBody);
    SearchNotes search(*d->db);
    const QString text = QStringLiteral("milk");
    search.Run(-1, kOptions, text);
    for (auto _ : state)
        benchmark::DoNotOptimize(search.Run(-1, kOptions, text));
}
BENCHMARK(BM_Search)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SearchFirst(benchmark::State& state) {
    auto d = zarpine::bench::MakeDatabase(static_cast<int>(state.range(0)), RtfBody);
    const QString text = QStringLiteral("milk");
    for (auto _ : state) {
        SearchNotes search(*d->db);
        benchmark::DoNotOptimize(search.Run(-1, kOptions, text));
    }
}
BENCHMARK(BM_SearchFirst)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
