#include "NetTestSupport.h"

#include "network/NetMessages.h"
#include "network/ReceivedNoteFile.h"
#include "network/TransferClient.h"
#include "network/TransferDocument.h"
#include "platform/PictureIds.h"
#include "platform/ScriptedMessages.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <future>
#include <vector>

using namespace zarpine;
using namespace zarpine::test;

namespace {

const std::string kNoteFile = NoteFile();

// Encrypts arbitrary text, so a refusal case gets past decryption and has to fail on what the text
// holds.
std::string Encrypted(const std::string& text) {
    std::string file;
    TransferDocument::Encrypt(text, file);
    return file;
}

} // namespace

TEST(ReceivingServer, AnswersEachKindOfRequest) {
    ServerFixture fixture;
    ASSERT_TRUE(fixture.server->Running());
    ScriptedMessages boxes;
    const struct {
        const char* name;
        TransferRequest request;
        std::uint32_t status;
        std::uint32_t value;
        int files;
    } cases[] = {
        {"version query", VersionQuery(), 1, 930, 0},
        {"note without version query", NoteRequest(kNoteFile), 14, 0, 1},
        {"wrong password", NoteRequest(kNoteFile, "guest", "x"), 0xFFFFFFFFu, 0, 0},
        {"unknown login", NoteRequest(kNoteFile, "nobody"), 0xFFFFFFFFu, 0, 0},
        {"admin with password", NoteRequest(kNoteFile, "admin", "secret"), 14, 0, 1},
        {"old version", NoteRequest(kNoteFile, "guest", {}, 899), 0, 0, 0},
        {"bad login beats old version", NoteRequest(kNoteFile, "nobody", {}, 100), 0xFFFFFFFFu, 0, 0},
        {"empty note file", NoteRequest(""), 0, 0, 0},
        // What does not decrypt to a notes database holding a note is refused on sight.
        {"garbage in whole pieces", NoteRequest(std::string(96, 'N')), 0, 0, 0},
        {"garbage not in whole pieces", NoteRequest(std::string(100, 'N')), 0, 0, 0},
        {"encrypted text that is no database", NoteRequest(Encrypted("<sticker>\r\nhello")), 0, 0, 0},
        {"a database without a note", NoteRequest(Encrypted(TransferDocument::Build(""))), 0, 0, 0},
        {"unknown kind echoed",
         [] {
             TransferRequest r = VersionQuery();
             r.kind = 77;
             return r;
         }(),
         77, 0, 0},
    };
    for (const auto& c : cases) {
        // The cases share one fixture and its folder fills up, so each is measured against the
        // count before it: for the admin case that is 1 before and 2 after, a difference of 1.
        const int before = static_cast<int>(fixture.ReceivedFiles().size());
        RawClient client;
        ASSERT_TRUE(client.Connect(fixture.Port())) << c.name;
        client.Send(WireFormat::SerializeRequest(c.request));
        const auto answer = client.ReadAnswer();
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->status, c.status) << c.name;
        EXPECT_EQ(answer->value, c.value) << c.name;
        EXPECT_EQ(fixture.ReceivedFiles().size() - before, c.files) << c.name;
    }
    // The taken notes were posted to the tray window with the sender and the file's number.
    ASSERT_TRUE(PumpUntil([&] { return fixture.tray.received.size() == 2; }));
    for (const auto& [peer, number] : fixture.tray.received) {
        EXPECT_EQ(peer, 0x7F000001u);
        // The file number is signed but travels unsigned, so it is cast back before the name is
        // built: 2343337207 stands for -1951630089.
        EXPECT_TRUE(QFile::exists(
            ReceivedNoteFile::PathOf(fixture.folder.Path(), static_cast<std::int32_t>(number))));
    }
    // The old-version request was answered at once; its warning comes on the GUI thread.
    ASSERT_TRUE(PumpUntil([&] { return !boxes.Shown().isEmpty(); }));
    const auto shown = boxes.Shown();
    // Exactly one box for the whole table: the login is checked before the version, so the case
    // with a bad login and version 100 raises none.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(shown[0].frame, QString());
    EXPECT_EQ(shown[0].icon, 205);
    EXPECT_EQ(shown[0].text,
              QStringLiteral("The sender(IP:127.0.0.1) is sending you a note from an old program "
                             "version.\nUnfortunately it is not possible to receive it.\nTo send "
                             "you notes, they should update their program."));
}

TEST(ReceivingServer, NotesWaitingForTheTrayWindowAreBounded) {
    const std::size_t size = kNoteFile.size();
    const struct {
        const char* name;
        // Count limit first, byte limit second; each case sets one of them out of reach so that
        // the other decides. With a size of 1000 the second case allows 2500 bytes: two notes make
        // 2000, a third would make 3000.
        ReceiveQuota::Limits waiting;
        std::size_t taken; // of six sent while the tray window handles none
    } cases[] = {
        {"by count", {3, 1u << 20}, 3},
        {"by bytes", {100, 2 * size + size / 2}, 2},
    };
    for (const auto& c : cases) {
        ServerFixture fixture({}, c.waiting);
        std::vector<std::uint32_t> statuses;
        for (int i = 0; i < 6; ++i) {
            RawClient client;
            ASSERT_TRUE(client.Connect(fixture.Port())) << c.name;
            client.Send(WireFormat::SerializeRequest(NoteRequest(kNoteFile)));
            const auto answer = client.ReadAnswer();
            ASSERT_TRUE(answer) << c.name;
            statuses.push_back(answer->status);
        }
        // Beyond the bound the sender hears that the note was not taken.
        std::vector<std::uint32_t> expected(6, WireFormat::kStatusRefused);
        // Overwrites the front of a list of refusals, so for a count of 3 the order must be three
        // taken, then three refused; a refusal before the bound would fail too.
        std::fill_n(expected.begin(), c.taken, WireFormat::kStatusNoteTaken);
        EXPECT_EQ(statuses, expected) << c.name;
        EXPECT_EQ(fixture.ReceivedFiles().size(), c.taken) << c.name;
        ASSERT_TRUE(PumpUntil([&] { return fixture.tray.received.size() == c.taken; })) << c.name;

        // The tray window done with the first file makes room for one more.
        const std::int32_t first = static_cast<std::int32_t>(fixture.tray.received.front().second);
        QFile::remove(ReceivedNoteFile::PathOf(fixture.folder.Path(), first));
        // The room is given back by file number. With this note gone the byte case holds size
        // bytes, and one more note brings it to 2 * size, under the limit again.
        fixture.quota.Release(first);
        RawClient client;
        ASSERT_TRUE(client.Connect(fixture.Port()));
        client.Send(WireFormat::SerializeRequest(NoteRequest(kNoteFile)));
        const auto answer = client.ReadAnswer();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, WireFormat::kStatusNoteTaken) << c.name;
    }
}

TEST(ReceivingServer, VersionQueryThenNoteOnOneConnectionWithTheClient) {
    ServerFixture fixture;
    TransferClient client;
    client.Start("127.0.0.1", fixture.Port());
    ASSERT_TRUE(client.WaitConnected());
    TransferAnswer answer;
    ASSERT_TRUE(client.Request(VersionQuery(), answer));
    EXPECT_EQ(answer.value, 930u);
    ASSERT_TRUE(client.Request(NoteRequest(kNoteFile), answer));
    EXPECT_EQ(answer.status, 14u);
    client.Stop();
    // The files are counted without pumping events, which works only if the note is written before
    // its answer is sent.
    EXPECT_EQ(fixture.ReceivedFiles().size(), 1);
}

TEST(ReceivingServer, PipelinedRequestsAreAnsweredInTurn) {
    ServerFixture fixture;
    RawClient client;
    ASSERT_TRUE(client.Connect(fixture.Port()));
    // Three requests in one send, so the server has to find their borders by the length prefixes
    // and keep the bytes that follow a finished request.
    client.Send(WireFormat::SerializeRequest(VersionQuery()) +
                WireFormat::SerializeRequest(NoteRequest(kNoteFile)) +
                WireFormat::SerializeRequest(NoteRequest(kNoteFile)));
    std::vector<std::uint32_t> statuses;
    for (int i = 0; i < 3; ++i) {
        const auto answer = client.ReadAnswer();
        ASSERT_TRUE(answer);
        statuses.push_back(answer->status);
    }
    // Answers carry nothing that names their request, so order is the only link between them: 1 is
    // for the version query, 14 for each note.
    EXPECT_EQ(statuses, (std::vector<std::uint32_t>{1, 14, 14}));
    // Two notes within the same second never share a file.
    EXPECT_EQ(fixture.ReceivedFiles().size(), 2);
}

TEST(ReceivingServer, FloodOfOldVersionsShowsOneBoxAndTheCountOfTheRest) {
    ServerFixture fixture;
    ScriptedMessages boxes;
    RawClient client;
    ASSERT_TRUE(client.Connect(fixture.Port()));
    std::string flood;
    for (int i = 0; i < 50; ++i)
        flood += WireFormat::SerializeRequest(NoteRequest(kNoteFile, "guest", {}, 10));
    client.Send(flood);
    for (int i = 0; i < 50; ++i) {
        const auto answer = client.ReadAnswer();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 0u);
    }
    // Nothing was shown while the GUI thread was busy; one box is pending.
    EXPECT_TRUE(fixture.notices.Busy());
    // Runs the pending box. The other 49 of the 50 failures came while it was waiting, so they are
    // told as one number in a second box.
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.Shown().size(), 2);
    EXPECT_EQ(boxes.Shown()[0].text,
              QString::fromLatin1(NoteRequestHandler::kOldVersionText).arg(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(boxes.Shown()[1].text, QStringLiteral("49 more notes could not be received."));
    EXPECT_FALSE(fixture.notices.Busy());
    EXPECT_TRUE(fixture.ReceivedFiles().isEmpty());
}

// Failures that come while a box is open are told, counted, in one box when it closes.
TEST(NoticeGate, FoldsWhatComesWhileABoxIsOpen) {
    struct Case {
        // Entry i gives the failures raised while box i is open; later boxes get none. For {2, 1}
        // the first box gathers 2, so the second says 2 more, and the 1 raised during that one
        // makes a third box.
        std::vector<int> whileOpen; // failures during the first box, the second, ...
        QStringList shown;
    };
    const QString first = QStringLiteral("Can't temporary save note!");
    const Case cases[] = {
        {{}, {first}},
        {{1}, {first, QStringLiteral("One more note could not be received.")}},
        {{3}, {first, QStringLiteral("3 more notes could not be received.")}},
        {{2, 1},
         {first, QStringLiteral("2 more notes could not be received."),
          QStringLiteral("One more note could not be received.")}},
    };
    for (const Case& c : cases) {
        NoticeGate gate;
        ScriptedMessages boxes;
        std::size_t open = 0;
        // Called while a box is open, so each Show inside it meets a busy gate and returns false:
        // counted, not shown.
        boxes.SetWhileOpen([&](const ScriptedMessages::Box&) {
            const int failures = open < c.whileOpen.size() ? c.whileOpen[open] : 0;
            ++open;
            for (int i = 0; i < failures; ++i)
                EXPECT_FALSE(gate.Show(QStringLiteral("Error"), QString(), first, picture::kExclamation));
        });
        // True means this failure gets its own box; the box itself appears when events are
        // processed.
        EXPECT_TRUE(gate.Show(QStringLiteral("Error"), QString(), first, picture::kExclamation));
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.Texts(), c.shown) << c.shown.size();
        for (const ScriptedMessages::Box& box : boxes.Shown())
            EXPECT_EQ(box.title, QStringLiteral("Error"));
        EXPECT_FALSE(gate.Busy());
        // The next failure after the boxes closed has a box of its own.
        boxes.SetWhileOpen({});
        boxes.Clear();
        EXPECT_TRUE(gate.Show(QStringLiteral("Error"), QString(), first, picture::kExclamation));
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.Texts(), QStringList{first});
    }
}

TEST(ReceivingServer, ATakenPortShowsTheProgramsMessage) {
    ServerFixture first;
    ScriptedMessages boxes;
    ReceivingServer second([](const TransferRequest& r, std::uint32_t) {
        return TransferAnswer{r.kind, 0, {}};
    });
    EXPECT_FALSE(second.Start(first.Port(), 10, "127.0.0.1"));
    EXPECT_FALSE(second.Running());
    // Checked without pumping events: the box must be up by the time Start returns.
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(
        boxes.Shown()[0].text,
        QStringLiteral("Unable to use the port you defined. Try another port and restart the program."));
}

TEST(ReceivingServer, StopsWithConnectionsOpenAndStartsAgain) {
    ServerFixture fixture;
    RawClient idle;
    ASSERT_TRUE(idle.Connect(fixture.Port()));
    // A length of 64, little-endian, and no body after it. The explicit 4 is needed because the
    // text holds zero bytes, at which a plain string would end.
    idle.Send(std::string("\x40\x00\x00\x00", 4)); // half a request
    ASSERT_TRUE(PumpUntil(
        [&] { return fixture.server->BufferedBytes() == 0 && fixture.server->ConnectionCount() == 1; }));
    fixture.server->Stop();
    EXPECT_FALSE(fixture.server->Running());
    EXPECT_TRUE(idle.WaitClosed());
    // Port 0 lets the system choose a free port, so the port is asked for again before the next
    // connection.
    ASSERT_TRUE(fixture.server->Start(0, 10, "127.0.0.1"));
    RawClient again;
    ASSERT_TRUE(again.Connect(fixture.Port()));
    again.Send(WireFormat::SerializeRequest(VersionQuery()));
    EXPECT_TRUE(again.ReadAnswer());
}

TEST(TransferClient, NothingListeningTimesOutOnConnect) {
    // A port that was just free: nothing listens on it.
    quint16 port = 0;
    {
        ServerFixture probe;
        // The number is kept and the fixture ends with the block, which closes the port before the
        // client tries it.
        port = probe.Port();
    }
    TransferClient client;
    client.Start("127.0.0.1", port);
    EXPECT_FALSE(client.WaitConnected(std::chrono::milliseconds(300)));
    client.Stop();
}

TEST(TransferClient, AnAnswerThatNeverComesIsATimeout) {
    ServerFixture fixture;
    ScriptedMessages boxes;
    TransferClient client;
    client.Start("127.0.0.1", fixture.Port());
    ASSERT_TRUE(client.WaitConnected());
    // The peer goes away; the client notices only through its time limit.
    fixture.server->Stop();
    TransferAnswer answer;
    EXPECT_FALSE(client.Request(VersionQuery(), answer, std::chrono::milliseconds(200)));
    ASSERT_FALSE(boxes.Shown().isEmpty());
    EXPECT_EQ(boxes.Shown().back().title, QStringLiteral("Error"));
    EXPECT_EQ(boxes.Shown().back().text, QStringLiteral("Request timeout."));
}

TEST(TransferClient, CancelEndsEveryWaitAndShowsNothing) {
    ServerFixture fixture;
    ScriptedMessages boxes;
    TransferClient client;
    client.Start("127.0.0.1", fixture.Port());
    ASSERT_TRUE(client.WaitConnected());
    fixture.server->Stop(); // no answer will ever come
    std::future<bool> request = std::async(std::launch::async, [&] {
        TransferAnswer answer;
        return client.Request(VersionQuery(), answer);
    });
    // The request runs on another thread and may not have begun yet, so a cancel that comes first
    // must count as well.
    client.Cancel();
    // Well within the eight seconds the answer would otherwise be waited for.
    ASSERT_EQ(request.wait_for(std::chrono::seconds(4)), std::future_status::ready);
    EXPECT_FALSE(request.get());
    // The connection had been made earlier, yet a cancelled client reports false for it from then
    // on.
    EXPECT_FALSE(client.WaitConnected());
    client.Stop();
    EXPECT_TRUE(boxes.Shown().isEmpty());
}
