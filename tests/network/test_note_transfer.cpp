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
#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/StoredGeometry.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <climits>

#include <gtest/gtest.h>

using namespace zarpine;
using namespace zarpine::test;

namespace {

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
    QRect DesktopArea() const override { return {0, 0, 1280, 1024}; }
    QWidget* DialogOwner() override { return nullptr; }

    std::vector<int> started;
    std::vector<int> readAloud;
    std::vector<bool> busyChanges;
    int lastWait = 0;
    int refreshes = 0;
    int beeps = 0;
};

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
    Transfer()
        : senderDb(MakeDatabase(folder.File(QStringLiteral("sender")))),
          receiverDb(MakeDatabase(folder.File(QStringLiteral("receiver")))), handler(*receiverDb, tray),
          trayWindow(net::kMsgNoteReceived) {
        trayWindow.received.clear();
        NoteRequestHandler::Setup setup;
        setup.findUser = [this](std::string_view login, std::string_view password) {
            return receiverDb->FindUserByLoginAndPass(login, password);
        };
        setup.dataFolder = [this] { return receiverDb->DataFolder(); };
        setup.tray = &trayWindow;
        setup.notices = &notices;
        requests = std::make_unique<NoteRequestHandler>(setup);
        server =
            std::make_unique<ReceivingServer>([this](const TransferRequest& request, std::uint32_t peer) {
                return requests->Handle(request, peer);
            });
        EXPECT_TRUE(server->Start(0, net::kListenBacklog, "127.0.0.1"));
    }

    // A note with formatting, two attachments, an alarm with every action
    // and a size that does not fit the receiver's desktop.
    int MakeNote() {
        const int nid = senderDb->AddNote(1, 1);
        senderDb->SetNoteAttribute(nid, "title", "Meeting");
        senderDb->SetNoteBody(nid, "{\\rtf1\\ansi {\\b Bold} text}");
        senderDb->SetNoteAttribute(nid, "xPos", -20);
        senderDb->SetNoteAttribute(nid, "yPos", 900);
        senderDb->SetNoteAttribute(nid, "width", 2000);
        senderDb->SetNoteAttribute(nid, "height", 300);
        senderDb->SetNoteAttribute(nid, "border", 0);
        senderDb->SetNoteAttribute(nid, "bodyBackColor", 12345678);
        senderDb->SetNoteAttribute(nid, "isReminder", 1);
        senderDb->SetNoteAttribute(nid, "remindTime", 1700000000);
        senderDb->SetNoteAttribute(nid, "remindAction", 0xFF);
        senderDb->SetNoteAttribute(nid, "remindExe", "/usr/bin/something");
        senderDb->SetNoteAttribute(nid, "imagePath", "/home/me/picture.jpg");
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
        PumpUntil([&] { return !trayWindow.received.empty(); }, 5000);
        for (const auto& [peer, number] : trayWindow.received)
            handler.OnNoteReceived(peer, number);
        trayWindow.received.clear();
    }

    QStringList LeftoverFiles() const {
        return QDir(receiverDb->DataFolder()).entryList({QStringLiteral("temp*.dat")}, QDir::Files);
    }

    TempFolder folder;
    ScriptedMessages boxes;
    std::unique_ptr<CNotesDatabase> senderDb;
    std::unique_ptr<CNotesDatabase> receiverDb;
    FakeTray tray;
    NetReceiveHandler handler;
    MessageSink trayWindow;
    NoticeGate notices;
    std::unique_ptr<NoteRequestHandler> requests;
    std::unique_ptr<ReceivingServer> server;
    TransferClient client;
};

} // namespace

TEST_F(Transfer, ANoteAtTheEndsOfTheNumberRangeLandsOnTheDesktop) {
    receiverDb->SetProperty("receiveNotesMode", 0);
    const int sent = MakeNote();
    senderDb->SetNoteAttribute(sent, "xPos", INT_MAX);
    senderDb->SetNoteAttribute(sent, "yPos", INT_MIN);
    senderDb->SetNoteAttribute(sent, "width", INT_MAX);
    ASSERT_EQ(Send(sent), NoteSender::Result::Sent);
    DeliverReceived();
    const std::vector<int> notes = receiverDb->ListNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(StoredGeometry::Read(*receiverDb, notes[0]), (StoredGeometry{0, 0, 1280, 300}));
}

TEST_F(Transfer, AFormattedNoteWithAttachmentsAndAlarmArrives) {
    receiverDb->SetProperty("receiveNotesMode", 0);
    const int sent = MakeNote();
    ASSERT_EQ(Send(sent), NoteSender::Result::Sent);
    DeliverReceived();

    const std::vector<int> notes = receiverDb->ListNotes();
    ASSERT_EQ(notes.size(), 1u);
    const int nid = notes[0];
    const auto text = [&](const char* name) { return receiverDb->GetNoteAttribute(nid, name); };
    EXPECT_EQ(text("title"), "Meeting");
    EXPECT_EQ(receiverDb->GetNoteBody(nid), senderDb->GetNoteBody(sent));
    EXPECT_EQ(text("uid"), "1"); // the sender's administrator lands with ours
    EXPECT_EQ(text("gid"), "1");
    EXPECT_EQ(text("xPos"), "0"); // fitted into 1280 x 1024
    EXPECT_EQ(text("width"), "1280");
    EXPECT_EQ(text("yPos"), "724");
    EXPECT_EQ(text("height"), "300");
    EXPECT_EQ(text("border"), receiverDb->GetProperty("border"));
    EXPECT_EQ(text("bodyBackColor"), "12345678");
    EXPECT_EQ(text("isReminder"), "1");
    EXPECT_EQ(text("remindTime"), "1700000000");
    EXPECT_EQ(text("remindAction"), "67"); // popup, flash and beep only
    EXPECT_EQ(text("remindExe"), "");
    EXPECT_EQ(text("imagePath"), "");
    const std::vector<int> files = receiverDb->GetNoteAttachedFiles(nid, CNotesDatabase::kAllAttachments);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(receiverDb->GetNoteAttachedFilename(nid, files[0]), "/home/me/report.txt");
    EXPECT_EQ(receiverDb->GetNoteAttachedFiletype(nid, files[1]), CNotesDatabase::kWebAddress);

    EXPECT_EQ(tray.started, std::vector<int>{nid});
    EXPECT_EQ(tray.lastWait, 180000);
    EXPECT_EQ(tray.beeps, 1);
    EXPECT_EQ(tray.readAloud, std::vector<int>{nid});
    EXPECT_TRUE(LeftoverFiles().isEmpty());
    EXPECT_TRUE(boxes.Shown().isEmpty()) << boxes.Texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(Transfer, EveryReceiveMode) {
    const struct {
        int mode;
        std::vector<bool> answers; // scripted "Yes"/"No" of the question
        std::size_t notes;
        bool asked;
    } cases[] = {
        {0, {}, 1, false}, {1, {}, 1, false}, {2, {true}, 1, true}, {2, {false}, 0, true}, {3, {}, 0, false},
    };
    receiverDb->SetProperty("beepWhen", 0);
    receiverDb->SetProperty("readWhen", 0);
    const int sent = MakeNote();
    for (const auto& c : cases) {
        for (const int nid : receiverDb->ListNotes())
            receiverDb->DeleteNote(nid);
        tray.busyChanges.clear();
        receiverDb->SetProperty("receiveNotesMode", c.mode);
        std::vector<QString> askedFrom;
        std::deque<bool> answers(c.answers.begin(), c.answers.end());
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
            EXPECT_EQ(tray.busyChanges, (std::vector<bool>{true, false}));
        }
        EXPECT_TRUE(LeftoverFiles().isEmpty()) << c.mode;
    }
    EXPECT_EQ(tray.beeps, 0);
    EXPECT_TRUE(tray.readAloud.empty());
}

TEST_F(Transfer, GuestWithAPasswordRefusesTheNote) {
    receiverDb->SetUserAttribute(2, "pass", "secret");
    const int sent = MakeNote();
    EXPECT_EQ(Send(sent), NoteSender::Result::SendFailed);
    EXPECT_TRUE(LeftoverFiles().isEmpty());
    EXPECT_TRUE(trayWindow.received.empty());
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("SendNote() failed."),
                                          QString::fromLatin1(NoteSender::kNotAcceptedText)}));
}

TEST_F(Transfer, AMissingNoteIsReportedAndNothingTravels) {
    EXPECT_EQ(Send(42), NoteSender::Result::SendFailed);
    ASSERT_GE(boxes.Shown().size(), 2);
    EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Send Note Error 1"));
    EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("Unable to get Note"));
    EXPECT_EQ(boxes.Shown()[1].text, QString::fromLatin1(NoteSender::kNotAcceptedText));
    EXPECT_TRUE(LeftoverFiles().isEmpty());
}

TEST_F(Transfer, AnUnreadableReceivedFileLeavesNoNote) {
    receiverDb->SetProperty("receiveNotesMode", 0);
    std::int32_t number = 77;
    ASSERT_TRUE(ReceivedNoteFile::Write(receiverDb->DataFolder(), number, std::string(64, 'j')));
    handler.OnNoteReceived(0x7F000001u, number);
    EXPECT_TRUE(receiverDb->ListNotes().empty());
    EXPECT_TRUE(LeftoverFiles().isEmpty());
    EXPECT_EQ(boxes.Shown().size(), 1); // the database's own "Wrong dat file format."
}

TEST_F(Transfer, SendDialogOverTheNetworkStoresTheLastSend) {
    const int nid = MakeNote();
    CSend dialog(nullptr, *senderDb, nid, QStringLiteral("Bold text"));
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
    EXPECT_EQ(boxes.Texts().value(0), QString::fromLatin1(NoteSender::kNoTargetText));
    // A name that does not resolve: the dialog stays open.
    option(CSend::kIdByName)->setChecked(true);
    field(CSend::kIdName)->setText(QStringLiteral("  nowhere "));
    dialog.OnSend();
    EXPECT_EQ(boxes.Texts().value(1), QString::fromLatin1(NoteSender::kNameNotFoundText));
    EXPECT_EQ(accepted.count(), 0);

    option(CSend::kIdByIp)->setChecked(true);
    field(CSend::kIdIp)->setText(QStringLiteral("127.0.0.1"));
    field(CSend::kIdPort)->setText(QString::number(server->LocalPort()));
    dialog.OnSend();
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(boxes.Shown().size(), 2);
    EXPECT_EQ(senderDb->GetProperty("lastPC"), "peer-host");
    EXPECT_EQ(senderDb->GetProperty("lastIP"), "2130706433");
    EXPECT_EQ(senderDb->GetPropertyInt("lastPort"), server->LocalPort());
    EXPECT_EQ(senderDb->GetPropertyInt("lastIPorPC"), 0);
    EXPECT_TRUE(PumpUntil([&] { return !trayWindow.received.empty(); })); // the note arrived
}

TEST_F(Transfer, FailedSendFallsBackToNetSendAndMailGoesToXdgEmail) {
    struct Started {
        QString program;
        QStringList arguments;
        QByteArray input;
    };
    std::vector<Started> started;
    const auto previous =
        SendPrograms::SetStarter([&](const QString& p, const QStringList& a, const QByteArray& i) {
            started.push_back({p, a, i});
            return true;
        });
    senderDb->SetProperty("useNetSend", 1);
    const int nid = MakeNote();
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
    dialog.OnSend(); // nothing listens: at most the five seconds of the connect limit
    EXPECT_EQ(boxes.Texts().value(0), QString::fromLatin1(NoteSender::kCannotConnectText));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, QStringLiteral("smbclient"));
    EXPECT_EQ(started[0].arguments,
              (QStringList{QStringLiteral("-N"), QStringLiteral("-M"), QStringLiteral("office-pc")}));
    EXPECT_EQ(started[0].input, QByteArray("Bold text"));

    CSend mail(nullptr, *senderDb, nid, QStringLiteral("Bold text"));
    mail.findChild<QRadioButton*>(QStringLiteral("901"))->setChecked(true);
    mail.findChild<QLineEdit*>(QStringLiteral("918"))->setText(QStringLiteral("friend@example.org"));
    mail.OnSend();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].program, QStringLiteral("xdg-email"));
    EXPECT_EQ(started[1].arguments,
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Meeting"),
                           QStringLiteral("--body"), QStringLiteral("Bold text"),
                           QStringLiteral("friend@example.org")}));
    EXPECT_EQ(senderDb->GetPropertyInt("lastVia"), 0);
    EXPECT_EQ(senderDb->GetProperty("lastEmail"), "friend@example.org");

    // An address that would smuggle fields into the mailto URL is not handed over.
    CSend smuggle(nullptr, *senderDb, nid, QStringLiteral("x"));
    smuggle.findChild<QLineEdit*>(QStringLiteral("918"))->setText(QStringLiteral("a@b.c?attach=/etc/passwd"));
    smuggle.OnSend();
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(boxes.Texts().last(), QStringLiteral("Unable to create the e-mail!"));
    SendPrograms::SetStarter(previous);
}

TEST(TransferDocument, CarriesOneNoteThatTheReaderAccepts) {
    const std::string text = "<sticker>\r\n...<note nid=|<|<|<|<|<12>|>|>|>|>| uid=|<|<|<|<|<1>|>|>|>|>| "
                             "isDeleted=|<|<|<|<|<0>|>|>|>|>|>\r\n"
                             "<![CDATABEGIN[\r\nbody\r\n]CDATAEND]!>\r\n[]]]]]>>>>>\r\n</note>";
    std::string_view element;
    ASSERT_EQ(TransferDocument::FindNoteElement(text, 12, element), TransferDocument::kFound);
    EXPECT_EQ(element.substr(0, 5), "<note");
    EXPECT_EQ(TransferDocument::FindNoteElement(text, 1, element), TransferDocument::kNoElement);
    EXPECT_EQ(TransferDocument::FindNoteElement(text.substr(0, text.size() - 10), 12, element),
              TransferDocument::kNoEnd);

    ASSERT_EQ(TransferDocument::FindNoteElement(text, 12, element), TransferDocument::kFound);
    const std::string document = TransferDocument::Build(element);
    CNotesDatabase reader;
    ASSERT_TRUE(reader.LoadForeignText(document));
    EXPECT_EQ(reader.ListNotes(DbSource::Foreign), std::vector<int>{12});
    EXPECT_EQ(reader.GetUserAttribute(1, "login", DbSource::Foreign), "admin");
    EXPECT_EQ(reader.GetUserAttribute(1, "pass", DbSource::Foreign), "");
    std::string file;
    ASSERT_TRUE(TransferDocument::Encrypt(document, file));
    EXPECT_EQ(file.size() % 32, 0u);
}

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
    EXPECT_EQ(ReceivedNoteMapping::FitBorder(0, 2), 2);
    EXPECT_EQ(ReceivedNoteMapping::FitBorder(3, 2), 3);
}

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
            EXPECT_LE(fitted.x() + std::max(fitted.width(), 0), desktop.width()) << what;
            EXPECT_LE(fitted.y() + std::max(fitted.height(), 0), desktop.height()) << what;
        }
    }
}

TEST(CAskForNetReceive, AsksWithTheSendersAddressAndNoAsDefault) {
    CAskForNetReceive dialog(nullptr, QStringLiteral("10.0.0.7"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Warning"));
    EXPECT_EQ(dialog.Text(), QStringLiteral("\nFrom PC with IP: 10.0.0.7\n"));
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
    for (const auto& c : cases) {
        boxes.Clear();
        senderDb->SetProperty("receiveNotesMode", c.mode);
        senderDb->SetProperty("Port", c.port);
        NetReceiveService service(*senderDb, tray, &window);
        EXPECT_FALSE(service.StartFromSettings()) << c.port;
        EXPECT_FALSE(service.Server().Running());
        EXPECT_EQ(boxes.Texts(), c.texts) << c.port;
    }
}

TEST_F(Transfer, OwnersGroupsAndPasswordNotesAreMatchedByName) {
    receiverDb->SetProperty("receiveNotesMode", 0);
    const int bob = senderDb->AddUser();
    senderDb->SetUserAttribute(bob, "login", "bob");
    const int work = senderDb->AddGroup();
    senderDb->SetGroupAttribute(work, "gName", "work");
    const int local = receiverDb->AddGroup(); // a group of that name on the receiver does not help:
    receiverDb->SetGroupAttribute(local, "gName", "work"); // the document names only the built-in groups

    const int plain = senderDb->AddNote(bob, work);
    const int secret = senderDb->AddNote(1, 2);
    senderDb->SetNoteAttribute(secret, "isPassNote", 1);
    senderDb->SetNoteAttribute(secret, "login", "site-login");
    senderDb->SetNoteAttribute(secret, "password", "site-password");
    senderDb->SetNoteAttribute(secret, "isPassLocked", 1);
    ASSERT_EQ(Send(plain), NoteSender::Result::Sent);
    DeliverReceived();
    ASSERT_EQ(Send(secret), NoteSender::Result::Sent);
    DeliverReceived();

    const std::vector<int> notes = receiverDb->ListNotes();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(receiverDb->GetNoteAttributeInt(notes[0], "uid"), 2); // bob's note lands with our guest
    EXPECT_EQ(receiverDb->GetNoteAttributeInt(notes[0], "gid"), receiverDb->GetDefaultGroup());
    EXPECT_EQ(receiverDb->GetNoteAttributeInt(notes[1], "uid"), 1);
    EXPECT_EQ(receiverDb->GetNoteAttributeInt(notes[1], "gid"), 2); // "password note"
    EXPECT_EQ(receiverDb->GetNoteAttribute(notes[1], "isPassNote"), "1");
    EXPECT_EQ(receiverDb->GetNoteAttribute(notes[1], "login"), "site-login");
    EXPECT_EQ(receiverDb->GetNoteAttribute(notes[1], "password"), "site-password");
    EXPECT_EQ(receiverDb->GetNoteAttribute(notes[1], "isPassLocked"), "1");
}
