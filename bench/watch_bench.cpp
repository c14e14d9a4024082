// The attach watcher's cost per linked file and second: the lease asked of the
// user's own files, and the look through /proc that answers for the others.
#include "platform/FileInUse.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString LinkedFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("linked.txt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("linked\n");
    return path;
}

void BM_LeaseOnAFreeFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = LinkedFile(dir);
    for (auto _ : state)
        benchmark::DoNotOptimize(zarpine::FileInUse::IsHeldOpen(path));
}
BENCHMARK(BM_LeaseOnAFreeFile);

void BM_EveryProcessesOpenFiles(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = LinkedFile(dir);
    for (auto _ : state)
        benchmark::DoNotOptimize(zarpine::FileInUse::HeldByAnyProcess(path));
}
BENCHMARK(BM_EveryProcessesOpenFiles)->Unit(benchmark::kMillisecond);

} // namespace
