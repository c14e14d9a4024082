/*
 * Sends notes across a loopback connection between two note databases and checks what both sides
 * keep, show and clean up. Send() runs a NoteSender against the receiver's server, whose
 * NoteRequestHandler leaves the note in a temporary file and tells trayWindow its number. Nothing
 * reaches the receiver's database until DeliverReceived() passes that number to NetReceiveHandler,
 * so a test can stop between the two steps to play a crash. ScriptedPeer replaces the real server
 * where the answers themselves are under test. Message boxes are collected in boxes, and waiting
 * is done by pumping the event loop, since both ends live in one process.
 */
#include "NetTestSupport.h"

#include "network/CAskForNetReceive.h"
#include "network/CSend.h"
#include "network/IReceiveTray.h"
#include "network/NetMessages.h"
#include "network/NetReceiveHandler.h"
#include "network/NetReceiveService.h"
#include "network/NoteSender.h"
#include "network/ReceivedNoteFile.h"
#include "network/ReceivedNoteMapping.h"
#include "network/SendPrograms.h"
#include "network/TransferDocument.h"
#include "notes/CNote.h"
#include "notes/TrayMessages.h"
#include "platform/NestedLoops.h"
#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "storage/StoredGeometry.h"
#include "support/AuthAnswer.h"
#include "support/ScriptedDialogs.h"
#include "ui/ModalLoop.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>

#include <climits>

#include <gtest/gtest.h>

#include <map>

using namespace zarpine;
using namespace zarpine::test;

namespace {

// Stands in for the tray window's services and only records the calls. The counters and lists add
// up over a whole test, so one that loops over cases has to clear what it compares per case, as
// EveryReceiveMode does with busyChanges.
class FakeTray : public IReceiveTray {
public:
    void StartReceivedNote(int nid, int waitMs) override {
        started.push_back(nid);
        lastWait = waitMs;
    }
    void RefreshTrayIcon() override { ++refreshes; }
    void Beep() override { ++beeps; }
    void ReadAloud(int nid) override { readAloud.push_back(nid); }
    void SetModalBusy(bool busy) override { busyChanges.push_back(busy); }
    // A fixed desktop that the expected geometry is worked out from: a note 2000 wide comes out
    // 1280 wide, and one 300 high can start no lower than 1024 - 300 = 724.
    QRect DesktopArea() const override { return {0, 0, 1280, 1024}; }
    QWidget* DialogOwner() override { return nullptr; }

    std::vector<int> started;
    std::vector<int> readAloud;
    std::vector<bool> busyChanges;
    int lastWait = 0;
    int refreshes = 0;
    int beeps = 0;
};

// The folder is created before the database is opened on it, and the default records are added
// last. They include the users and groups the tests address by number, such as user 1 and user 2.
std::unique_ptr<CNotesDatabase> MakeDatabase(const QString& folder) {
    QDir().mkpath(folder);
    auto db = std::make_unique<CNotesDatabase>(folder, QDir(folder).filePath(QStringLiteral("sticker.dat")));
    db->Initialize();
    db->CreateDefaultNotesDatabase();
    return db;
}

// Two installations on one machine: a sender and a receiver with its server,
// whose tray window imports what arrives.
class Transfer : public ::testing::Test {
protected:
    // The initialiser list relies on the order in which the members are declared: folder comes
    // before the databases stored in it, and receiverDb, tray and quota come before the handler
    // that is given them.
    Transfer()
        : senderDb(MakeDatabase(folder.File(QStringLiteral("sender")))),
          receiverDb(MakeDatabase(folder.File(QStringLiteral("receiver")))),
          handler(*receiverDb, tray, &quota), trayWindow(tray::kMsgNoteReceived) {
        trayWindow.received.clear();
        NoteRequestHandler::Setup setup;
        // The lookups go through receiverDb at the time of each request, so a password or setting
        // that a test changes after the fixture is built still takes effect.
        setup.findUser = [this](std::string_view login, std::string_view password) {
            return receiverDb->FindUserByLoginAndPass(login, password);
        };
        setup.dataFolder = [this] { return receiverDb->DataFolder(); };
        setup.tray = &trayWindow;
        setup.notices = &notices;
        // The same quota object is given to the request handler and to the NetReceiveHandler. What
        // a note takes up on arrival can thus be given back once it is imported or dropped, which
        // EveryReceiveMode checks by expecting zero.
        setup.quota = &quota;
        requests = std::make_unique<NoteRequestHandler>(setup);
        server =
            std::make_unique<ReceivingServer>([this](const TransferRequest& request, std::uint32_t peer) {
                return requests->Handle(request, peer);
            });
        // Port 0 lets the system pick a free port, so test runs side by side do not collide. The
        // tests read the real number from LocalPort().
        EXPECT_TRUE(server->Start(0, net::kListenBacklog, "127.0.0.1"));
    }

    // A note with formatting, two attachments, an alarm with every action
    // and a size that does not fit the receiver's desktop.
    int MakeNote() {
        const int nid = senderDb->AddNote(1, 1);
        senderDb->SetNoteAttribute(nid, attr::note::kTitle, "Meeting");
        senderDb->SetNoteBody(nid, "{\\rtf1\\ansi {\\b Bold} text}");
        // The position and size are chosen to need fitting on the 1280 x 1024 desktop: x -20
        // becomes 0, width 2000 becomes 1280, and y 900 with height 300 becomes 724.
        senderDb->SetNoteAttribute(nid, attr::note::kXPos, -20);
        senderDb->SetNoteAttribute(nid, attr::note::kYPos, 900);
        senderDb->SetNoteAttribute(nid, attr::note::kWidth, 2000);
        senderDb->SetNoteAttribute(nid, attr::note::kHeight, 300);
        // A border of 0 arrives as the receiver's own border setting, while a border other than 0
        // would be kept.
        senderDb->SetNoteAttribute(nid, attr::note::kBorder, 0);
        senderDb->SetNoteAttribute(nid, attr::note::kBodyBackColor, 12345678);
        senderDb->SetNoteAttribute(nid, attr::note::kIsReminder, 1);
        senderDb->SetNoteAttribute(nid, attr::note::kRemindTime, 1700000000);
        // All eight low bits are set, so that the receiver's filter shows which actions it lets
        // through. Together with the program and picture paths below, this covers the fields that
        // must not survive the trip.
        senderDb->SetNoteAttribute(nid, attr::note::kRemindAction, 0xFF);
        senderDb->SetNoteAttribute(nid, attr::note::kRemindExe, "/usr/bin/something");
        senderDb->SetNoteAttribute(nid, attr::note::kImagePath, "/home/me/picture.jpg");
        senderDb->AttachFileToNote(nid, CNotesDatabase::kAttachedFile, "/home/me/report.txt");
        senderDb->AttachFileToNote(nid, CNotesDatabase::kWebAddress, "https://example.org/");
        return nid;
    }

    NoteSender::Result Send(int nid) {
        NoteSender sender(*senderDb, client);
        return sender.SendOverNetwork(nid, 0x7F000001u, server->LocalPort(), {}, QStringLiteral("Bold text"));
    }

    // Runs the tray window's side of every note that has arrived.
    void DeliverReceived() {
        // The outcome of the wait is not checked here. If no note comes, the loop below has
        // nothing to do and the caller's own expectations fail.
        PumpUntil([&] { return !trayWindow.received.empty(); }, 5000);
        for (const auto& [peer, number] : trayWindow.received)
            handler.OnNoteReceived(peer, number);
        // Emptied so that the next call waits for a new note and does not hand an old number to
        // the handler a second time.
        trayWindow.received.clear();
    }

    // Lists the received files still waiting in the receiver's data folder. An empty list means
    // that each note was either imported and saved or dropped; one entry means a note is still to
    // be dealt with.
    QStringList LeftoverFiles() const {
        return QDir(receiverDb->DataFolder()).entryList({QStringLiteral("temp*.dat")}, QDir::Files);
    }

    // Members are destroyed in reverse order, which matters here: the server goes before the
    // requests object its callback uses, the handler before the database it refers to, and the
    // folder after both databases.
    TempFolder folder;
    ScriptedMessages boxes;
    std::unique_ptr<CNotesDatabase> senderDb;
    std::unique_ptr<CNotesDatabase> receiverDb;
    ReceiveQuota quota;
    FakeTray tray;
    NetReceiveHandler handler;
    MessageSink trayWindow;
    NoticeGate notices;
    std::unique_ptr<NoteRequestHandler> requests;
    std::unique_ptr<ReceivingServer> server;
    TransferClient client;
};

// A receiver that answers each request kind as scripted, or not at all.
class ScriptedPeer {
public:
    // The map goes from request kind to the answer sent back. A kind without an entry is still
    // read and recorded but gets no reply, so an empty map makes a peer that takes the connection
    // and stays silent.
    explicit ScriptedPeer(std::map<std::uint32_t, TransferAnswer> scripted) : answers(std::move(scripted)) {
        // Port 0 again asks for a free port, which Port() then reports.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // One newConnection signal can stand for several waiting connections, so the queue is
            // emptied each time.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Read(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, [this] { ++closed; });
            }
        });
    }
    quint16 Port() const { return server.serverPort(); }

    // Filled before the answer is written and before onRequest runs, so a callback already finds
    // its own request here.
    std::vector<std::uint32_t> kinds; // of the requests that arrived
    std::function<void()> onRequest;
    int closed = 0;

private:
    // Cuts the byte stream into requests. TCP keeps no message borders, so one read may bring part
    // of a request or several at once; buffer holds what is left over between calls. The buffer is
    // shared by all connections, which works as long as one sender talks at a time.
    void Read(QTcpSocket* socket) {
        buffer += socket->readAll().toStdString();
        while (buffer.size() >= 4) {
            const std::uint32_t length = WireFormat::GetU32(buffer, 0);
            // The request is not complete yet and the next readyRead continues it. With a length
            // of 10 and 8 bytes buffered, 8 - 4 = 4 is less than 10. The loop condition guarantees
            // at least 4 bytes, so the unsigned subtraction cannot wrap.
            if (buffer.size() - 4 < length)
                return;
            TransferRequest request;
            WireFormat::ParseRequestBody(std::string_view(buffer).substr(4, length), request);
            // Removes the length field and the body together. The view passed to the parser ends
            // here, and below this line only the numeric kind of the request is used.
            buffer.erase(0, 4 + static_cast<std::size_t>(length));
            kinds.push_back(request.kind);
            const auto answer = answers.find(request.kind);
            if (answer != answers.end()) {
                const std::string bytes = WireFormat::SerializeAnswer(answer->second);
                socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
            }
            // Runs last because the callback may end the dialog on the other side of the
            // connection. By then the request is recorded and a scripted answer has been written.
            if (onRequest)
                onRequest();
        }
    }

    QTcpServer server;
    std::map<std::uint32_t, TransferAnswer> answers;
    std::string buffer;
};

// A send dialog aimed at 127.0.0.1 and port, without real name lookups.
void AimAt(CSend& dialog, quint16 port) {
    // The first resolver turns a name into an address and reports failure; the second turns an
    // address into a name and gives an empty one. Tests that need a name or address set their own.
    dialog.Sender().SetResolvers([](const QString&, std::uint32_t&) { return false; },
                                 [](std::uint32_t) { return QString(); });
    // The dialog's controls carry their numeric id as object name, which is how the tests find
    // them. The option is chosen first, then the fields it uses are filled.
    dialog.findChild<QRadioButton*>(QString::number(CSend::kIdByIp))->setChecked(true);
    dialog.findChild<QLineEdit*>(QString::number(CSend::kIdIp))->setText(QStringLiteral("127.0.0.1"));
    dialog.findChild<QLineEdit*>(QString::number(CSend::kIdPort))->setText(QString::number(port));
}

} // namespace

TEST_F(Transfer, ANoteAtTheEndsOfTheNumberRangeLandsOnTheDesktop) {
    receiverDb->SetProperty(attr::prop::kReceiveNotesMode, 0);
    const int sent = MakeNote();
    senderDb->SetNoteAttribute(sent, attr::note::kXPos, INT_MAX);
    senderDb->SetNoteAttribute(sent, attr::note::kYPos, INT_MIN);
    senderDb->SetNoteAttribute(sent, attr::note::kWidth, INT_MAX);
    ASSERT_EQ(Send(sent), NoteSender::Result::Sent);
    DeliverReceived();
    const std::vector<int> notes = receiverDb->ListNotes();
    ASSERT_EQ(notes.size(), 1u);
    // The width is cut to 1280 first, which leaves 0 as the only possible x; INT_MIN for y rises
    // to 0, and the height of 300 already fits. Fitting has to get there without overflowing on
    // sums such as x + width.
    EXPECT_EQ(StoredGeometry::Read(*receiverDb, notes[0]), (StoredGeometry{0, 0, 1280, 300}));
}

// However slowly a flood of notes comes, the notes kept stop at their owner's
// most notes; the rest are told in one folded box and leave nothing behind.
TEST_F(Transfer, AFormattedNoteWithAttachmentsAndAlarmArrives) {
    // Mode 0 imports without a question, so the handler's ask function is not needed here.
    receiverDb->SetProperty(attr::prop::kReceiveNotesMode, 0);
    const int sent = MakeNote();
    ASSERT_EQ(Send(sent), NoteSender::Result::Sent);
    DeliverReceived();

    const std::vector<int> notes = receiverDb->ListNotes();
    ASSERT_EQ(notes.size(), 1u);
    const int nid = notes[0];
    const auto text = [&](const char* name) { return receiverDb->GetNoteAttribute(nid, name); };
    EXPECT_EQ(text("title"), "Meeting");
    // The body is compared with the sender's stored copy and not with a literal, so it must pass
    // through encryption, transfer and import unchanged.
    EXPECT_EQ(receiverDb->GetNoteBody(nid), senderDb->GetNoteBody(sent));
    EXPECT_EQ(text("uid"), "1"); // the sender's administrator lands with ours
    EXPECT_EQ(text("gid"), "1");
    EXPECT_EQ(text("xPos"), "0"); // fitted into 1280 x 1024
    EXPECT_EQ(text("width"), "1280");
    EXPECT_EQ(text("yPos"), "724");
    EXPECT_EQ(text("height"), "300");
    // The note was sent with border 0, so it takes the receiver's border setting.
    EXPECT_EQ(text("border"), receiverDb->GetProperty(attr::prop::kBorder));
    EXPECT_EQ(text("bodyBackColor"), "12345678");
    EXPECT_EQ(text("isReminder"), "1");
    EXPECT_EQ(text("remindTime"), "1700000000");
    // 0xFF cut down to 0x43, which is 64 + 2 + 1 = 67. The program path is emptied as well, so a
    // received alarm has no command to start.
    EXPECT_EQ(text("remindAction"), "67"); // popup, flash and beep only
    EXPECT_EQ(text("remindExe"), "");
    EXPECT_EQ(text("imagePath"), "");
    // Attachments arrive as references: the file's path is kept as text although no such file was
    // sent along. The order of attaching is kept too, which the indexes below rely on.
    const std::vector<int> files = receiverDb->GetNoteAttachedFiles(nid, CNotesDatabase::kAllAttachments);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(receiverDb->GetNoteAttachedFilename(nid, files[0]), "/home/me/report.txt");
    EXPECT_EQ(receiverDb->GetNoteAttachedFiletype(nid, files[1]), CNotesDatabase::kWebAddress);

    // The tray starts the note under the number it got in the receiver's database, not the
    // sender's. The wait is 180000 ms, or three minutes.
    EXPECT_EQ(tray.started, std::vector<int>{nid});
    EXPECT_EQ(tray.lastWait, 180000);
    EXPECT_EQ(tray.beeps, 1);
    EXPECT_EQ(tray.readAloud, std::vector<int>{nid});
    EXPECT_TRUE(LeftoverFiles().isEmpty());
    EXPECT_TRUE(boxes.Shown().isEmpty()) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
}

// Sends the same note once per case. Modes 0 and 1 import it without asking, mode 2 goes by the
// answer, and mode 3 drops it unasked. Each case must also leave no temporary file and an empty
// quota, whether the note was kept or not.
TEST_F(Transfer, EveryReceiveMode) {
    const struct {
        int mode;
        std::vector<bool> answers; // scripted "Yes"/"No" of the question
        std::size_t notes;
        bool asked;
    } cases[] = {
        {0, {}, 1, false}, {1, {}, 1, false}, {2, {true}, 1, true}, {2, {false}, 0, true}, {3, {}, 0, false},
    };
    // Sound is turned off for the whole test, so the counters checked after the loop must still be
    // at their starting values.
    receiverDb->SetProperty(attr::prop::kBeepWhen, 0);
    receiverDb->SetProperty(attr::prop::kReadWhen, 0);
    const int sent = MakeNote();
    for (const auto& c : cases) {
        // Starts each case with no notes, so the expected count does not depend on the cases
        // before.
        for (const int nid : receiverDb->ListNotes())
            receiverDb->DeleteNote(nid);
        tray.busyChanges.clear();
        receiverDb->SetProperty(attr::prop::kReceiveNotesMode, c.mode);
        std::vector<QString> askedFrom;
        std::deque<bool> answers(c.answers.begin(), c.answers.end());
        // The function refers to variables of this round of the loop. It is replaced at the start
        // of the next round, before another note can be delivered. A question beyond the scripted
        // answers counts as No.
        handler.SetAsk([&](const QString& dotted) {
            askedFrom.push_back(dotted);
            const bool yes = !answers.empty() && answers.front();
            if (!answers.empty())
                answers.pop_front();
            return yes;
        });
        // The sender is told the note was taken whatever the receiver decides later.
        ASSERT_EQ(Send(sent), NoteSender::Result::Sent) << c.mode;
        DeliverReceived();
        EXPECT_EQ(receiverDb->ListNotes().size(), c.notes) << c.mode;
        EXPECT_EQ(!askedFrom.empty(), c.asked) << c.mode;
        if (c.asked) {
            EXPECT_EQ(askedFrom[0], QStringLiteral("127.0.0.1"));
            // The tray is marked busy while the question is open and released afterwards, one
            // change each way.
            EXPECT_EQ(tray.busyChanges, (std::vector<bool>{true, false}));
        }
        EXPECT_TRUE(LeftoverFiles().isEmpty()) << c.mode;
        EXPECT_EQ(quota.Notes(), 0u) << c.mode;
        EXPECT_EQ(quota.Bytes(), 0u) << c.mode;
    }
    EXPECT_EQ(tray.beeps, 0);
    EXPECT_TRUE(tray.readAloud.empty());
}

TEST_F(Transfer, GuestWithAPasswordRefusesTheNote) {
    // User 2 is the receiver's guest. With a password set on it the request is turned away during
    // the send itself, so no file is written and the tray window hears nothing.
    receiverDb->SetUserAttribute(2, attr::user::kPass, "secret");
    const int sent = MakeNote();
    EXPECT_EQ(Send(sent), NoteSender::Result::SendFailed);
    EXPECT_TRUE(LeftoverFiles().isEmpty());
    EXPECT_TRUE(trayWindow.received.empty());
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("SendNote() failed."),
                                          QString::fromLatin1(NoteSender::kNotAcceptedText)}));
}

// A fresh sender database has no note 42. The failure is found while the note is being read, so
// the first box names that cause and the next one tells that the note was not accepted.
TEST_F(Transfer, AMissingNoteIsReportedAndNothingTravels) {
    EXPECT_EQ(Send(42), NoteSender::Result::SendFailed);
    ASSERT_GE(boxes.Shown().size(), 2);
    EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Send Note Error 1"));
    EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("Unable to get Note"));
    EXPECT_EQ(boxes.Shown()[1].text, QString::fromLatin1(NoteSender::kNotAcceptedText));
    EXPECT_TRUE(LeftoverFiles().isEmpty());
}

TEST_F(Transfer, AnUnreadableReceivedFileLeavesNoNote) {
    receiverDb->SetProperty(attr::prop::kReceiveNotesMode, 0);
    std::int32_t number = 77;
    // Puts junk straight into the data folder, past the server. Its 64 bytes are a multiple of 32,
    // like the size of an encrypted document, so the length alone does not give it away.
    ASSERT_TRUE(ReceivedNoteFile::Write(receiverDb->DataFolder(), number, std::string(64, 'j')));
    // The file is deleted although the import failed; otherwise it would be tried again at each
    // start.
    handler.OnNoteReceived(0x7F000001u, number);
    EXPECT_TRUE(receiverDb->ListNotes().empty());
    EXPECT_TRUE(LeftoverFiles().isEmpty());
    EXPECT_EQ(boxes.Shown().size(), 1); // the database's own "Wrong dat file format."
}

// Checks that OnNoteReceived() can be called again while its own question is open. The inner calls
// must queue their notes and return, and the outer call then works through the queue, one question
// at a time.
TEST_F(Transfer, NotesArrivingWhileAQuestionIsOpenAreAskedInTurn) {
    receiverDb->SetProperty(attr::prop::kReceiveNotesMode, NetReceiveHandler::kReceiveAsk);
    receiverDb->SetProperty(attr::prop::kBeepWhen, 0);
    receiverDb->SetProperty(attr::prop::kReadWhen, 0);
    std::vector<std::int32_t> numbers;
    for (int i = 0; i < 3; ++i) {
        std::int32_t number = 500 + i;
        ASSERT_TRUE(ReceivedNoteFile::Write(receiverDb->DataFolder(), number, NoteFile()));
        // Stored after Write() has run, so that the list holds the number as Write() leaves it.
        numbers.push_back(number);
    }
    int open = 0;
    int mostOpen = 0;
    std::vector<QString> askedFrom;
    handler.SetAsk([&](const QString& dotted) {
        ++open;
        // If an inner call asked at once, open would reach 2 here and mostOpen would show it.
        mostOpen = std::max(mostOpen, open);
        askedFrom.push_back(dotted);
        // While the question is open its loop delivers the notes that came meanwhile.
        if (askedFrom.size() == 1) {
            handler.OnNoteReceived(0x7F000002u, numbers[1]);
            handler.OnNoteReceived(0x7F000003u, numbers[2]);
        }
        --open;
        // Answers Yes, No, Yes by the number of questions asked so far, which leaves two of the
        // three notes. The addresses come out in order of arrival.
        return askedFrom.size() != 2;
    });
    handler.OnNoteReceived(0x7F000001u, numbers[0]);
    EXPECT_EQ(mostOpen, 1);
    EXPECT_EQ(askedFrom, (std::vector<QString>{QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2"),
                                               QStringLiteral("127.0.0.3")}));
    EXPECT_EQ(receiverDb->ListNotes().size(), 2u);
    EXPECT_TRUE(LeftoverFiles().isEmpty());
}

TEST_F(Transfer, SendDialogOverTheNetworkStoresTheLastSend) {
    const int nid = MakeNote();
    CSend dialog(nullptr, *senderDb, nid, QStringLiteral("Bold text"));
    // Name lookups fail, while the address has a known name. That name is what the dialog stores
    // as the last PC after a send by address.
    dialog.Sender().SetResolvers([](const QString&, std::uint32_t&) { return false; },
                                 [](std::uint32_t) { return QStringLiteral("peer-host"); });
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    const auto field = [&](int id) { return dialog.findChild<QLineEdit*>(QString::number(id)); };
    const auto option = [&](int id) { return dialog.findChild<QRadioButton*>(QString::number(id)); };
    ASSERT_TRUE(option(CSend::kIdViaNet)->isChecked()); // lastVia 1 by default
    EXPECT_FALSE(field(CSend::kIdEmail)->isEnabled());
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("940"))->isEnabled());

    // No address: the dialog stays open.
    dialog.OnSend();
    // A missing address is noticed before any work starts, so the box is there at once and the
    // dialog is not busy. The name lookup further down runs in the background and has to be waited
    // for.
    EXPECT_EQ(boxes.Texts().value(0), QString::fromLatin1(NoteSender::kNoTargetText));
    EXPECT_FALSE(dialog.Busy());
    // A name that does not resolve: the dialog stays open.
    option(CSend::kIdByName)->setChecked(true);
    field(CSend::kIdName)->setText(QStringLiteral("  nowhere "));
    dialog.OnSend();
    EXPECT_TRUE(dialog.Busy());
    ASSERT_TRUE(PumpUntil([&] { return !dialog.Busy(); }));
    EXPECT_EQ(boxes.Texts().value(1), QString::fromLatin1(NoteSender::kNameNotFoundText));
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QString::number(CSend::kIdSend))->isEnabled());

    option(CSend::kIdByIp)->setChecked(true);
    field(CSend::kIdIp)->setText(QStringLiteral("127.0.0.1"));
    field(CSend::kIdPort)->setText(QString::number(server->LocalPort()));
    dialog.OnSend();
    // Busy until the answer is back: Send is disabled.
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QString::number(CSend::kIdSend))->isEnabled());
    ASSERT_TRUE(PumpUntil([&] { return accepted.count() == 1; }));
    // Still the two boxes from the failed attempts: the successful send adds none.
    EXPECT_EQ(boxes.Shown().size(), 2);
    EXPECT_EQ(senderDb->GetProperty(attr::prop::kLastPC), "peer-host");
    EXPECT_EQ(senderDb->GetProperty(attr::prop::kLastIP), "2130706433");
    EXPECT_EQ(senderDb->GetPropertyInt(attr::prop::kLastPort), server->LocalPort());
    EXPECT_EQ(senderDb->GetPropertyInt(attr::prop::kLastIPorPC), 0);
    EXPECT_TRUE(PumpUntil([&] { return !trayWindow.received.empty(); })); // the note arrived
}

TEST_F(Transfer, FailedSendFallsBackToNetSendAndMailGoesToXdgEmail) {
    struct Started {
        QString program;
        QStringList arguments;
        QByteArray input;
    };
    std::vector<Started> started;
    // Replaces the function that starts outside programs with one that only notes the call and
    // reports success. The old one is kept so that it can be put back at the end.
    const auto previous =
        SendPrograms::SetStarter([&](const QString& p, const QStringList& a, const QByteArray& i) {
            started.push_back({p, a, i});
            return true;
        });
    senderDb->SetProperty(attr::prop::kUseNetSend, 1);
    const int nid = MakeNote();
    // Read while the server still runs. After Stop() this is a port nobody listens on, so the
    // connection fails.
    const quint16 closedPort = server->LocalPort();
    server->Stop();

    CSend dialog(nullptr, *senderDb, nid, QStringLiteral("Bold text"));
    dialog.Sender().SetResolvers(
        [](const QString&, std::uint32_t& address) {
            address = 0x7F000001u;
            return true;
        },
        [](std::uint32_t) { return QString(); });
    dialog.findChild<QRadioButton*>(QStringLiteral("904"))->setChecked(true);
    dialog.findChild<QLineEdit*>(QStringLiteral("920"))->setText(QStringLiteral("office-pc"));
    dialog.findChild<QLineEdit*>(QStringLiteral("922"))->setText(QString::number(closedPort));
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.OnSend(); // nothing listens: at most the five seconds of the connect limit
    ASSERT_TRUE(PumpUntil([&] { return accepted.count() == 1; }));
    // Only the failed connection is shown. The fallback then counts as the send, so the dialog is
    // accepted without a further box.
    EXPECT_EQ(boxes.Texts(), QStringList{QString::fromLatin1(NoteSender::kCannotConnectText)});
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, QStringLiteral("smbclient"));
    // The message goes to the program through its input, not as an argument; only the PC name is
    // on the command line.
    EXPECT_EQ(started[0].arguments,
              (QStringList{QStringLiteral("-N"), QStringLiteral("-M"), QStringLiteral("office-pc")}));
    EXPECT_EQ(started[0].input, QByteArray("Bold text"));

    CSend mail(nullptr, *senderDb, nid, QStringLiteral("Bold text"));
    mail.findChild<QRadioButton*>(QStringLiteral("901"))->setChecked(true);
    mail.findChild<QLineEdit*>(QStringLiteral("918"))->setText(QStringLiteral("friend@example.org"));
    mail.OnSend();
    // The mail path starts its program within OnSend(), so no pumping is needed before looking at
    // the result. The subject is the title of the note from MakeNote(), and the body is the text
    // given to the dialog.
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].program, QStringLiteral("xdg-email"));
    EXPECT_EQ(started[1].arguments,
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Meeting"),
                           QStringLiteral("--body"), QStringLiteral("Bold text"),
                           QStringLiteral("friend@example.org")}));
    EXPECT_EQ(senderDb->GetPropertyInt(attr::prop::kLastVia), 0);
    EXPECT_EQ(senderDb->GetProperty(attr::prop::kLastEmail), "friend@example.org");

    // An address that would smuggle fields into the mailto URL is not handed over.
    CSend smuggle(nullptr, *senderDb, nid, QStringLiteral("x"));
    // In a mailto URL the question mark ends the address and starts the fields, so this text would
    // add an attachment. It must be refused before the starter is called, and the count stays at
    // 2.
    smuggle.findChild<QLineEdit*>(QStringLiteral("918"))->setText(QStringLiteral("a@b.c?attach=/etc/passwd"));
    smuggle.OnSend();
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(boxes.Texts().last(), QStringLiteral("Unable to create the e-mail!"));

    // The last address is an integer written signed; both forms read back.
    for (const char* stored : {"-1062731500", "3232235796"}) {
        senderDb->SetProperty(attr::prop::kLastIP, stored);
        CSend again(nullptr, *senderDb, nid, QStringLiteral("x"));
        EXPECT_EQ(again.findChild<QLineEdit*>(QStringLiteral("909"))->text(), QStringLiteral("192.168.1.20"));
        again.findChild<QRadioButton*>(QStringLiteral("901"))->setChecked(true);
        again.OnSend();
        EXPECT_EQ(senderDb->GetProperty(attr::prop::kLastIP), "-1062731500") << stored;
    }
    // The recording function refers to the local list, so it must be out of use before the test
    // returns.
    SendPrograms::SetStarter(previous);
}

TEST(TransferDocument, CarriesOneNoteThatTheReaderAccepts) {
    const std::string text = "<sticker>\r\n...<note nid=|<|<|<|<|<12>|>|>|>|>| uid=|<|<|<|<|<1>|>|>|>|>| "
                             "isDeleted=|<|<|<|<|<0>|>|>|>|>|>\r\n"
                             "<![CDATABEGIN[\r\nbody\r\n]CDATAEND]!>\r\n[]]]]]>>>>>\r\n</note>";
    std::string_view element;
    ASSERT_EQ(TransferDocument::FindNoteElement(text, 12, element), TransferDocument::kFound);
    EXPECT_EQ(element.substr(0, 5), "<note");
    // The text does contain a 1, but as the value of uid. The search must match the nid attribute
    // and not any number in the element.
    EXPECT_EQ(TransferDocument::FindNoteElement(text, 1, element), TransferDocument::kNoElement);
    // Cutting ten characters takes off the closing tag with its line break and one more character,
    // so the element starts but has no end.
    EXPECT_EQ(TransferDocument::FindNoteElement(text.substr(0, text.size() - 10), 12, element),
              TransferDocument::kNoEnd);

    // Looked up again before use: the failed searches may have changed element, and the last one
    // ran on a temporary string that no longer exists. The view must point into text, which
    // outlives it.
    ASSERT_EQ(TransferDocument::FindNoteElement(text, 12, element), TransferDocument::kFound);
    const std::string document = TransferDocument::Build(element);
    CNotesDatabase reader;
    ASSERT_TRUE(reader.LoadForeignText(document));
    EXPECT_EQ(reader.ListNotes(DbSource::Foreign), std::vector<int>{12});
    // The built document brings its own user records, and the administrator's password in it is
    // empty, so a sender's password does not travel with a note.
    EXPECT_EQ(reader.GetUserAttribute(1, attr::user::kLogin, DbSource::Foreign), "admin");
    EXPECT_EQ(reader.GetUserAttribute(1, attr::user::kPass, DbSource::Foreign), "");
    std::string file;
    ASSERT_TRUE(TransferDocument::Encrypt(document, file));
    // The encrypted text comes in whole blocks of 32 bytes.
    EXPECT_EQ(file.size() % 32, 0u);
}

// Size is limited before position. A note 2000 wide at x 300 becomes 1280 wide and must then start
// at 0, while one of 230 x 175 at 1200, 1000 keeps its size and moves to 1280 - 230 = 1050 and
// 1024 - 175 = 849.
TEST(ReceivedNoteMapping, FitsIntoTheDesktop) {
    const QRect desktop(0, 0, 1280, 1024);
    const struct {
        StoredGeometry note;
        QRect fitted;
    } cases[] = {
        {{100, 100, 230, 175}, {100, 100, 230, 175}}, {{-5, -7, 230, 175}, {0, 0, 230, 175}},
        {{300, 10, 2000, 175}, {0, 10, 1280, 175}},   {{1200, 1000, 230, 175}, {1050, 849, 230, 175}},
        {{10, 10, 230, 5000}, {10, 0, 230, 1024}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReceivedNoteMapping::FitGeometry(c.note, desktop), c.fitted);
    EXPECT_EQ(ReceivedNoteMapping::FilterRemindAction(0xFF), 0x43);
    // The second argument is the receiver's own border and is used only when the note has none; a
    // border of 3 stays 3.
    EXPECT_EQ(ReceivedNoteMapping::FitBorder(0, 2), 2);
    EXPECT_EQ(ReceivedNoteMapping::FitBorder(3, 2), 3);
}

// Sets one field at a time to a value at the edge of the int range and leaves the others ordinary,
// so a failure points to the field that caused it.
TEST(ReceivedNoteMapping, ExtremeValuesStillLandOnTheDesktop) {
    const QRect desktop(0, 0, 1280, 1024);
    const int values[] = {INT_MIN, INT_MIN + 1, -1, 0, INT_MAX - 1, INT_MAX};
    for (int field = 0; field < 4; ++field) {
        for (const int value : values) {
            StoredGeometry note{100, 100, 230, 175};
            int* const fields[] = {&note.xPos, &note.yPos, &note.width, &note.height};
            *fields[field] = value;
            const QRect fitted = ReceivedNoteMapping::FitGeometry(note, desktop);
            const std::string what = "field " + std::to_string(field) + " = " + std::to_string(value);
            EXPECT_GE(fitted.x(), 0) << what;
            EXPECT_GE(fitted.y(), 0) << what;
            // A negative width or height counts as 0 in the sum. Without that, it could hide a
            // position beyond the right or bottom edge.
            EXPECT_LE(fitted.x() + std::max(fitted.width(), 0), desktop.width()) << what;
            EXPECT_LE(fitted.y() + std::max(fitted.height(), 0), desktop.height()) << what;
        }
    }
}

TEST(CAskForNetReceive, AsksWithTheSendersAddressAndNoAsDefault) {
    CAskForNetReceive dialog(nullptr, QStringLiteral("10.0.0.7"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Warning"));
    EXPECT_EQ(dialog.Text(), QStringLiteral("\nFrom PC with IP: 10.0.0.7\n"));
    // The button named 2 is the default, so pressing Enter without reading does not accept the
    // note. Accepting takes the button named 1.
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("2"))->isDefault());
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
    EXPECT_EQ(accepted.count(), 1);
}

TEST_F(Transfer, StartUpStartsTheServerOnlyWhenItCan) {
    class TrayObject : public QObject, public MessageTarget {};
    TrayObject window;
    const struct {
        int mode;
        int port;
        QStringList texts;
    } cases[] = {
        {3, 905, {}}, // blocking all notes: not started, nothing shown
        {0,
         0,
         {QString::fromLatin1(ReceivingServer::kBindFailedText),
          QString::fromLatin1(ReceivingServer::kInitFailedText)}},
        {2,
         70000,
         {QString::fromLatin1(ReceivingServer::kBindFailedText),
          QString::fromLatin1(ReceivingServer::kInitFailedText)}},
        // The port is taken by the receiver of this fixture.
        {2,
         server->LocalPort(),
         {QString::fromLatin1(ReceivingServer::kBindFailedText),
          QString::fromLatin1(ReceivingServer::kInitFailedText)}},
    };
    // The settings are changed in the sender's database, so the fixture's running receiver keeps
    // its own. Port 0 is refused as a setting although the fixture passes it to Start() directly,
    // and 70000 must not wrap to the 16-bit value 4464.
    for (const auto& c : cases) {
        boxes.Clear();
        senderDb->SetProperty(attr::prop::kReceiveNotesMode, c.mode);
        senderDb->SetProperty(attr::prop::kPort, c.port);
        NetReceiveService service(*senderDb, tray, &window);
        EXPECT_FALSE(service.StartFromSettings()) << c.port;
        EXPECT_FALSE(service.Server().Running());
        EXPECT_EQ(boxes.Texts(), c.texts) << c.port;
    }
}

TEST_F(Transfer, OwnersGroupsAndPasswordNotesAreMatchedByName) {
    receiverDb->SetProperty(attr::prop::kReceiveNotesMode, 0);
    const int bob = senderDb->AddUser();
    senderDb->SetUserAttribute(bob, attr::user::kLogin, "bob");
    const int work = senderDb->AddGroup();
    senderDb->SetGroupAttribute(work, attr::group::kGName, "work");
    const int local = receiverDb->AddGroup(); // a group of that name on the receiver does not help:
    receiverDb->SetGroupAttribute(local, attr::group::kGName,
                                  "work"); // the document names only the built-in groups

    // The receiver has no user named bob, so this note falls to the guest, user 2. The second note
    // belongs to the administrator and keeps its owner.
    const int plain = senderDb->AddNote(bob, work);
    const int secret = senderDb->AddNote(1, 2);
    senderDb->SetNoteAttribute(secret, attr::note::kIsPassNote, 1);
    senderDb->SetNoteAttribute(secret, attr::note::kLogin, "site-login");
    senderDb->SetNoteAttribute(secret, attr::note::kPassword, "site-password");
    senderDb->SetNoteAttribute(secret, attr::note::kIsPassLocked, 1);
    ASSERT_EQ(Send(plain), NoteSender::Result::Sent);
    // Each note is delivered before the next one is sent, so that notes[0] and notes[1] below are
    // known to be the plain and the secret one.
    DeliverReceived();
    ASSERT_EQ(Send(secret), NoteSender::Result::Sent);
    DeliverReceived();

    const std::vector<int> notes = receiverDb->ListNotes();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(receiverDb->GetNoteAttributeInt(notes[0], attr::note::kUid),
              2); // bob's note lands with our guest
    EXPECT_EQ(receiverDb->GetNoteAttributeInt(notes[0], attr::note::kGid), receiverDb->GetDefaultGroup());
    EXPECT_EQ(receiverDb->GetNoteAttributeInt(notes[1], attr::note::kUid), 1);
    EXPECT_EQ(receiverDb->GetNoteAttributeInt(notes[1], attr::note::kGid), 2); // "password note"
    EXPECT_EQ(receiverDb->GetNoteAttribute(notes[1], attr::note::kIsPassNote), "1");
    EXPECT_EQ(receiverDb->GetNoteAttribute(notes[1], attr::note::kLogin), "site-login");
    EXPECT_EQ(receiverDb->GetNoteAttribute(notes[1], attr::note::kPassword), "site-password");
    EXPECT_EQ(receiverDb->GetNoteAttribute(notes[1], attr::note::kIsPassLocked), "1");
}

// A locked note must open with the rights of the owner it has after the import. Bob's note goes to
// the guest, who has no password here, and unlocks without a question; the administrator's asks
// for the password set on the receiver.
TEST_F(Transfer, ReceivedLockedNotesUnlockForTheirNewOwners) {
    receiverDb->SetProperty(attr::prop::kReceiveNotesMode, 0);
    receiverDb->SetProperty(attr::prop::kSecurity, security::Normal);
    receiverDb->SetUserAttribute(builtin::kAdminUid, attr::user::kPass, "secret");
    const int bob = senderDb->AddUser();
    senderDb->SetUserAttribute(bob, attr::user::kLogin, "bob");
    for (const int owner : {bob, builtin::kAdminUid}) {
        const int nid = senderDb->AddNote(owner, 1);
        senderDb->SetNoteAttribute(nid, attr::note::kIsEdit, 0);
        ASSERT_EQ(Send(nid), NoteSender::Result::Sent);
        DeliverReceived();
    }
    const std::vector<int> notes = receiverDb->ListNotes();
    ASSERT_EQ(notes.size(), 2u);
    test::ScriptedDialogs dialogs;
    QString offered;
    // Answers the login dialog and records the login it offered. If no dialog opens, offered keeps
    // its old value, which is why each case clears it first.
    dialogs.answer = [&offered](QDialog& dialog) {
        return test::AnswerAuth(dialog, QString(), QStringLiteral("secret"), &offered);
    };
    struct Case {
        int nid;
        QString offered; // empty: unlocked without asking
    } cases[] = {{notes[0], QString()}, {notes[1], QStringLiteral("admin")}};
    for (const Case& c : cases) {
        offered.clear();
        ASSERT_EQ(receiverDb->GetNoteAttribute(c.nid, attr::note::kIsEdit), "0");
        CNote note(*receiverDb, c.nid, TargetPointer());
        note.InitFromRecord();
        EXPECT_FALSE(note.IsEditable());
        note.AskUnlock();
        EXPECT_EQ(offered, c.offered);
        EXPECT_TRUE(note.IsEditable());
        // Unlocking is written to the record as well, not just to the note object.
        EXPECT_EQ(receiverDb->GetNoteAttribute(c.nid, attr::note::kIsEdit), "1");
    }
    EXPECT_TRUE(boxes.Shown().isEmpty());
}

TEST_F(Transfer, AReceivedNoteIsInTheSavedFileBeforeItsTemporaryFileGoes) {
    receiverDb->SetProperty(attr::prop::kReceiveNotesMode, 0);
    const int sent = MakeNote();
    // Opens the file on disk with a separate database object, so it sees what was saved and not
    // what receiverDb holds in memory. The 99 marks a file that could not be loaded and cannot be
    // mistaken for the expected 1 or 2.
    const auto savedNotes = [&] {
        CNotesDatabase reader(receiverDb->DataFolder(), receiverDb->NotesDbPath());
        return reader.LoadNotesDatabase() ? reader.ListNotes().size() : std::size_t{99};
    };
    // Every save fails while a folder stands where the database file goes.
    const QString database = receiverDb->NotesDbPath();
    ASSERT_TRUE(QFile::remove(database));
    // The folder gets a child so that it is not empty; an empty one could be removed or replaced
    // more easily by a save.
    ASSERT_TRUE(QDir().mkpath(database + QStringLiteral("/blocked")));
    {
        NetReceiveHandler unsavedHandler(*receiverDb, tray);
        ASSERT_EQ(Send(sent), NoteSender::Result::Sent);
        // Waits by hand instead of calling DeliverReceived(), which would give the note to the
        // fixture's own handler.
        PumpUntil([&] { return !trayWindow.received.empty(); }, 5000);
        ASSERT_EQ(trayWindow.received.size(), 1u);
        unsavedHandler.OnNoteReceived(trayWindow.received[0].first, trayWindow.received[0].second);
        trayWindow.received.clear();
        EXPECT_EQ(receiverDb->ListNotes().size(), 1u);
        // Only in memory: the received file stays, so a crash now loses nothing.
        EXPECT_EQ(LeftoverFiles().size(), 1);
        ASSERT_TRUE(QDir(database).removeRecursively());
        ASSERT_TRUE(receiverDb->SaveNotesDatabase()); // the next save (autosave, exit) writes it
    }
    // After a save that worked, and with the handler gone, the received file is no longer needed
    // and has been removed.
    EXPECT_TRUE(LeftoverFiles().isEmpty());
    EXPECT_EQ(savedNotes(), 1u);

    // Saved at once when nothing stands in the way.
    ASSERT_EQ(Send(sent), NoteSender::Result::Sent);
    DeliverReceived();
    EXPECT_TRUE(LeftoverFiles().isEmpty());
    EXPECT_EQ(savedNotes(), 2u);
}

TEST_F(Transfer, NotesTakenBeforeACrashAreImportedAtTheNextStartExactlyOnce) {
    const struct {
        int mode;
        std::size_t notes;
    } cases[] = {{0, 1}, {2, 1}, {3, 0}};
    const int sent = MakeNote();
    for (const auto& c : cases) {
        receiverDb->SetProperty(attr::prop::kReceiveNotesMode, c.mode);
        for (const int nid : receiverDb->ListNotes())
            receiverDb->DeleteNote(nid);
        // The restarted databases read from disk, so the empty state has to be saved before the
        // note is sent.
        ASSERT_TRUE(receiverDb->SaveNotesDatabase());
        // Answered "taken", then the receiver dies before its tray window imports the note.
        ASSERT_EQ(Send(sent), NoteSender::Result::Sent) << c.mode;
        ASSERT_TRUE(PumpUntil([&] { return !trayWindow.received.empty(); }, 5000));
        // Forgetting the message plays the crash: the sender has its answer and the file is on
        // disk, but no handler has been told.
        trayWindow.received.clear();
        ASSERT_EQ(LeftoverFiles().size(), 1) << c.mode;
        // A write cut short was never answered: it is no note.
        const QString unfinished = ReceivedNoteFile::UnfinishedPathOf(receiverDb->DataFolder(), 5);
        QFile part(unfinished);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(QByteArray(32, 'x'));
        part.close();

        // The first start imports or drops the waiting file. The second must find nothing left, so
        // the count stays the same and does not become 2.
        for (int start = 0; start < 2; ++start) {
            CNotesDatabase restarted(receiverDb->DataFolder(), receiverDb->NotesDbPath());
            ASSERT_TRUE(restarted.LoadNotesDatabase());
            NetReceiveHandler startUp(restarted, tray);
            bool asked = false;
            // The assignment is also the return value: it records that a question came and answers
            // Yes. A note taken earlier is imported without asking, even in mode 2, while mode 3
            // still drops it.
            startUp.SetAsk([&](const QString&) { return asked = true; });
            startUp.ImportWaiting();
            EXPECT_FALSE(asked);
            EXPECT_EQ(restarted.ListNotes().size(), c.notes) << c.mode << " start " << start;
            EXPECT_TRUE(LeftoverFiles().isEmpty()) << c.mode;
            EXPECT_FALSE(QFile::exists(unfinished));
        }
        // The import went through other database objects, so receiverDb is out of date until it is
        // loaded again. The next case deletes from this reloaded list.
        ASSERT_TRUE(receiverDb->LoadNotesDatabase());
        EXPECT_EQ(receiverDb->ListNotes().size(), c.notes) << c.mode;
    }
    EXPECT_TRUE(boxes.Shown().isEmpty()) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(Transfer, ASendEndedWhileItWaitsEndsAtOnceAndShowsNothing) {
    const int nid = MakeNote();
    // Cancel and the close box reject the dialog; the program's exit ends its loop.
    const std::function<void(CSend&)> ends[] = {[](CSend& dialog) { dialog.reject(); },
                                                [](CSend&) { NestedLoops::EndAll(); }};
    for (const auto& end : ends) {
        ScriptedPeer silent({}); // takes the connection and never answers
        CSend dialog(nullptr, *senderDb, nid, QStringLiteral("Bold text"));
        AimAt(dialog, silent.Port());
        // Ended while the version query waits for its answer.
        silent.onRequest = [&] { end(dialog); };
        // Exec() blocks until the dialog ends, so the send is queued first and starts inside that
        // loop.
        QTimer::singleShot(0, &dialog, [&] { dialog.OnSend(); });
        EXPECT_EQ(ModalLoop::Exec(dialog), QDialog::Rejected);
        // Undoes EndAll() before PumpUntil() runs an event loop again, and before the next case
        // opens its dialog.
        NestedLoops::Reset();
        // Only the version query went out: the note itself is not sent after the send has been
        // ended.
        EXPECT_EQ(silent.kinds, std::vector<std::uint32_t>{WireFormat::kKindVersion});
        EXPECT_FALSE(dialog.Busy());
        // The connection is let go long before the answer's time limit would have ended it.
        EXPECT_TRUE(PumpUntil([&] { return silent.closed == 1; }, 4000));
        EXPECT_TRUE(boxes.Shown().isEmpty()) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
    }
}

// The No given here does not count as a refusal because the program is ending. In EveryReceiveMode
// an ordinary No deletes the file; here it has to stay, and the next start imports it without a
// question.
TEST_F(Transfer, AQuestionEndedByTheProgramsExitKeepsTheNoteForTheNextStart) {
    receiverDb->SetProperty(attr::prop::kReceiveNotesMode, 2);
    ASSERT_EQ(Send(MakeNote()), NoteSender::Result::Sent);
    ASSERT_TRUE(PumpUntil([&] { return !trayWindow.received.empty(); }));
    handler.SetAsk([](const QString&) {
        NestedLoops::EndAll(); // the program ends while the question is open
        return false;
    });
    handler.OnNoteReceived(trayWindow.received[0].first, trayWindow.received[0].second);
    NestedLoops::Reset();
    EXPECT_TRUE(receiverDb->ListNotes().empty());
    EXPECT_EQ(LeftoverFiles().size(), 1);

    NetReceiveHandler nextStart(*receiverDb, tray);
    nextStart.ImportWaiting();
    EXPECT_EQ(receiverDb->ListNotes().size(), 1u);
    EXPECT_TRUE(LeftoverFiles().isEmpty());
}

TEST_F(Transfer, TheSendDialogShowsWhatAFailedTransferShowed) {
    // Builds one map entry, a version answer carrying the given number, to keep the table below
    // short.
    const auto version = [](std::uint32_t value) {
        return std::pair{WireFormat::kKindVersion, TransferAnswer{WireFormat::kStatusVersion, value, {}}};
    };
    const struct {
        std::map<std::uint32_t, TransferAnswer> answers;
        QStringList titles;
        QStringList texts;
    } cases[] = {
        {{version(500)},
         {QStringLiteral("Warning"), QStringLiteral("Error")},
         {QString::fromLatin1(NoteSender::kOldReceiverText),
          QString::fromLatin1(NoteSender::kCannotConnectText)}},
        {{version(930), {WireFormat::kKindNote, TransferAnswer{WireFormat::kStatusRefused, 0, {}}}},
         {QStringLiteral("Warning"), QStringLiteral("Error")},
         {QString::fromLatin1(NoteSender::kSendFailedText),
          QString::fromLatin1(NoteSender::kNotAcceptedText)}},
    };
    const int nid = MakeNote();
    for (const auto& c : cases) {
        boxes.Clear();
        ScriptedPeer peer(c.answers);
        CSend dialog(nullptr, *senderDb, nid, QStringLiteral("Bold text"));
        AimAt(dialog, peer.Port());
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.OnSend();
        // A transfer that fails still closes the dialog as accepted, unlike a missing address or
        // an unknown name, which leave it open.
        ASSERT_TRUE(PumpUntil([&] { return accepted.count() == 1; }));
        QStringList titles;
        for (const auto& box : boxes.Shown())
            titles << box.title;
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(boxes.Texts(), c.texts);
    }
}
