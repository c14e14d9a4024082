// Start-up and shutdown of the program on a database of N notes with 1 KiB
// bodies, on the offscreen platform: the time until the tray window is ready,
// the time until ExitProgram has saved, and the peak resident memory.
#include "platform/MemoryRegistry.h"
#include "platform/ScriptedMessages.h"
#include "shell/CTrayWnd.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using namespace zarpine;

std::string Body(int n) {
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 Note " +
                      std::to_string(n) + " ";
    while (rtf.size() < 1020)
        rtf += "lorem ipsum dolor sit amet ";
    return rtf + "\\par}";
}

// A data folder below dataHome holding a database of count notes and the
// version file of this version, so start-up loads it.
void MakeDataFolder(const QString& dataHome, int count) {
    const QString folder = dataHome + QStringLiteral("/Kestrane/Zrp");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/sticker.dat");
    CNotesDatabase db(folder, path);
    db.Initialize();
    db.CreateDefaultNotesDatabase(path);
    db.CreateDefaultAddressBook(folder + QStringLiteral("/addrbook.dat"));
    for (int i = 0; i < count; ++i) {
        const int nid = db.AddNote(2, db.GetDefaultGroup());
        db.SetNoteAttribute(nid, attr::note::kXPos, 10 + i % 500);
        db.SetNoteAttribute(nid, attr::note::kYPos, 10 + i % 300);
        db.SetNoteBody(nid, Body(i));
    }
    db.SaveNotesDatabase();
    QFile version(folder + QStringLiteral("/version.dat"));
    version.open(QIODevice::WriteOnly);
    version.write("###9.3###1###");
}

void BM_StartUpAndExit(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    MakeDataFolder(home.path(), count);
    ScriptedMessages boxes;
    double readySeconds = 0;
    double exitSeconds = 0;
    for (auto _ : state) {
        MemoryRegistry registry;
        CNotesDatabase db;
        CTrayWnd tray(registry, db);
        QElapsedTimer timer;
        timer.start();
        if (tray.StartUp() != CTrayWnd::kStartRun || static_cast<int>(tray.NoteThreads().size()) != count) {
            state.SkipWithError("start-up failed");
            break;
        }
        const double ready = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        // What the platform queued meanwhile (the offscreen platform activates
        // every window it shows) is not start-up's work.
        QCoreApplication::processEvents();
        timer.restart();
        tray.ExitProgram();
        const double exited = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        readySeconds += ready;
        exitSeconds += exited;
        state.SetIterationTime(ready + exited);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double n = static_cast<double>(state.iterations());
    state.counters["ready_s"] = n > 0 ? readySeconds / n : 0;
    state.counters["exit_s"] = n > 0 ? exitSeconds / n : 0;
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

BENCHMARK(BM_StartUpAndExit)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
