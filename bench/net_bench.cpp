// The receiving server on loopback: version queries per second with several
// clients at once, and the time to send a note with a 1 MiB body.
#include "network/NetMessages.h"
#include "network/NoteRequestHandler.h"
#include "network/NoteSender.h"
#include "network/NoticeGate.h"
#include "network/ReceivingServer.h"
#include "network/TransferClient.h"
#include "network/WireFormat.h"
#include "platform/MessageTarget.h"
#include "storage/CNotesDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <asio.hpp>
#include <benchmark/benchmark.h>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

using namespace zarpine;

namespace {

// One client: a connection that asks for the version again and again once
// every client is connected, so the figure is queries, not connection set-up.
void AskVersions(std::uint16_t port, int count, std::latch& ready, std::latch& go,
                 std::atomic<int>& failures) {
    try {
        asio::io_context io;
        asio::ip::tcp::socket socket(io);
        socket.connect({asio::ip::make_address_v4("127.0.0.1"), port});
        // Sends each small query at once instead of holding it back to be joined with later bytes,
        // which would add waiting time to the figure.
        socket.set_option(asio::ip::tcp::no_delay(true));
        TransferRequest query;
        query.kind = WireFormat::kKindVersion;
        query.version = WireFormat::kProgramVersion;
        const std::string bytes = WireFormat::SerializeRequest(query);
        char answer[16];
        ready.count_down();
        go.wait();
        for (int i = 0; i < count; ++i) {
            asio::write(socket, asio::buffer(bytes));
            // Returns only when all 16 bytes have arrived, so an answer must be exactly that long
            // for queries and answers to stay in step.
            asio::read(socket, asio::buffer(answer));
        }
    } catch (const std::exception&) {
        // An exception leaving a thread's function would end the whole program, so it becomes a
        // count that the benchmark looks at after joining.
        failures.fetch_add(1);
        ready.count_down();
    }
}

void BM_VersionQueries(benchmark::State& state) {
    NoteRequestHandler handler(NoteRequestHandler::Setup{});
    ReceivingServer server(
        [&](const TransferRequest& r, std::uint32_t peer) { return handler.Handle(r, peer); });
    // Port 0 lets the system choose a free port; LocalPort tells the clients which one it was.
    if (!server.Start(0, net::kListenBacklog, "127.0.0.1")) {
        state.SkipWithError("server did not start");
        return;
    }
    const int clients = static_cast<int>(state.range(0));
    // The division drops the remainder: 64 clients send 312 queries each, 19,968 in all. The item
    // count below uses the same product, so the rate covers only queries planned here.
    const int perClient = 20000 / clients;
    std::atomic<int> failures{0};
    for (auto _ : state) {
        // A latch cannot be reset, so each iteration makes new ones. They outlive the threads that
        // refer to them, which are joined before the iteration ends.
        std::latch ready(clients);
        std::latch go(1);
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c)
            threads.emplace_back(AskVersions, server.LocalPort(), perClient, std::ref(ready), std::ref(go),
                                 std::ref(failures));
        // The clock starts once the clients are ready and before they are released, and stops when
        // the last one has been joined.
        ready.wait();
        const auto begin = std::chrono::steady_clock::now();
        go.count_down();
        for (auto& thread : threads)
            thread.join();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    if (failures.load() != 0)
        state.SkipWithError("a client failed");
    state.SetItemsProcessed(state.iterations() * clients * perClient);
    state.counters["workers"] = server.WorkerCount();
}
BENCHMARK(BM_VersionQueries)->Arg(1)->Arg(16)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond);

// Takes the tray's place as the handler's message target, adding nothing to its two base classes.
class Sink : public QObject, public MessageTarget {};

void BM_SendNoteWithOneMebibyteBody(benchmark::State& state) {
    QTemporaryDir folder;
    // The sender's database lives in "s" and the received notes go to "r", so the clean-up in the
    // loop cannot touch the sender's files.
    CNotesDatabase sender(folder.filePath(QStringLiteral("s")),
                          folder.filePath(QStringLiteral("s/sticker.dat")));
    QDir().mkpath(folder.filePath(QStringLiteral("s")));
    QDir().mkpath(folder.filePath(QStringLiteral("r")));
    sender.Initialize();
    sender.CreateDefaultNotesDatabase();
    const int nid = sender.AddNote(1, 1);
    sender.SetNoteBody(nid, std::string(1024 * 1024, 'b'));

    Sink tray;
    NoticeGate notices;
    NoteRequestHandler::Setup setup;
    // Any names are answered with user 2, so no user records are needed on the receiving side.
    setup.findUser = [](std::string_view, std::string_view) { return 2; };
    const QString received = folder.filePath(QStringLiteral("r"));
    setup.dataFolder = [received] { return received; };
    setup.tray = &tray;
    setup.notices = &notices;
    NoteRequestHandler handler(setup);
    ReceivingServer server(
        [&](const TransferRequest& r, std::uint32_t peer) { return handler.Handle(r, peer); });
    if (!server.Start(0, net::kListenBacklog, "127.0.0.1")) {
        state.SkipWithError("server did not start");
        return;
    }
    TransferClient client;
    NoteSender noteSender(sender, client);
    for (auto _ : state) {
        // The address is loopback as a number, with its first part, 127 or 0x7F, in the top byte.
        if (noteSender.SendOverNetwork(nid, 0x7F000001u, server.LocalPort(), {}, {}) !=
            NoteSender::Result::Sent) {
            state.SkipWithError("send failed");
            break;
        }
        state.PauseTiming();
        // No event loop runs in this benchmark, so events posted to this thread are delivered
        // here, outside the measured time. The received files are then removed so that they do not
        // pile up over the iterations.
        QCoreApplication::processEvents();
        for (const QString& name : QDir(received).entryList({QStringLiteral("temp*.dat")}))
            QFile::remove(QDir(received).filePath(name));
        state.ResumeTiming();
    }
    // Counts the note's body alone, not what the request adds around it.
    state.SetBytesProcessed(state.iterations() * 1024 * 1024);
}
// Real time is used because part of the work is done outside this thread, whose processor time
// would not show it.
BENCHMARK(BM_SendNoteWithOneMebibyteBody)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
