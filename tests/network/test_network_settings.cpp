#include "NetTestSupport.h"

#include "network/CNetworkSettings.h"
#include "network/IReceiveTray.h"
#include "network/NetReceiveService.h"
#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace zarpine;
using namespace zarpine::test;

namespace {

// Compared word for word with the box the dialog shows, so a change of wording there has to be
// made here too.
const QString kRestartText = QStringLiteral("You need to restart the program to apply changes!");

// Each test gets a new fixture, so properties set by one test do not reach the next.
class NetworkSettingsTest : public ::testing::Test {
protected:
    NetworkSettingsTest() : db(folder.Path(), QDir(folder.Path()).filePath(QStringLiteral("sticker.dat"))) {
        db.Initialize();
        db.CreateDefaultNotesDatabase();
    }

    template <class Control> static Control* Find(const CNetworkSettings& dialog, int id) {
        // Controls are looked up by object name, which is the id in decimal. An unknown id gives
        // null, and the callers use the result without checking it.
        return dialog.findChild<Control*>(QString::number(id));
    }

    // The folder must be declared before db, whose constructor arguments are taken from its path;
    // it is also destroyed after db.
    TempFolder folder;
    ScriptedMessages boxes;
    CNotesDatabase db;
};

// A port nothing listens on right now.
quint16 FreePort() {
    // The probe holds the port only until this function returns; its destructor then closes it,
    // leaving the number for the caller to use.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

TEST_F(NetworkSettingsTest, ShowsTheStoredSettings) {
    // In these tests 0 stands for receiving all, 2 for asking and 3 for blocking.
    db.SetProperty(attr::prop::kReceiveNotesMode, 3);
    db.SetProperty(attr::prop::kPort, 20905);
    db.SetProperty(attr::prop::kUseNetSend, 1);
    db.SetProperty(attr::prop::kBeepWhen, 0);
    db.SetProperty(attr::prop::kReadWhen, 1);
    const CNetworkSettings dialog(nullptr, db);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Network and Send/Receive Notes Settings"));
    EXPECT_TRUE(Find<QRadioButton>(dialog, CNetworkSettings::kBlockId)->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(dialog, CNetworkSettings::kReceiveTrustedId)->isEnabled());
    EXPECT_EQ(Find<QSpinBox>(dialog, CNetworkSettings::kPortId)->value(), 20905);
    EXPECT_TRUE(Find<QCheckBox>(dialog, CNetworkSettings::kUseNetSendId)->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(dialog, CNetworkSettings::kBeepId)->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(dialog, CNetworkSettings::kReadId)->isChecked());
}

// Only a new port, or a switch between receiving and blocking, waits for a
// restart; a port the program could not listen on is refused at once and
// nothing is stored.
TEST_F(NetworkSettingsTest, SaveStoresAndSaysWhenARestartIsNeeded) {
    // Each row starts from port 905. In "port taken" the mode is 0 and the user picks asking with
    // port 20905, but the probe says no: Save() returns false, mode 0 and port 905 stay stored,
    // and the bind failure text is shown. Going from 0 to 2 with the port unchanged shows no box,
    // as both modes receive.
    const struct {
        const char* what;
        int mode;          // stored before
        int optionId;      // chosen
        QString typedPort; // typed into the port field
        bool portUsable;   // the probe's answer
        int storedMode;    // after "Save"
        int storedPort;    // after "Save"
        QStringList texts; // boxes shown
        bool closes;
    } cases[] = {
        {"all to ask", 0, CNetworkSettings::kAskId, "905", true, 2, 905, {}, true},
        {"ask to block", 2, CNetworkSettings::kBlockId, "905", true, 3, 905, {kRestartText}, true},
        {"block to all", 3, CNetworkSettings::kReceiveAllId, "905", true, 0, 905, {kRestartText}, true},
        {"new port", 2, CNetworkSettings::kAskId, "20905", true, 2, 20905, {kRestartText}, true},
        {"port taken",
         0,
         CNetworkSettings::kAskId,
         "20905",
         false,
         0,
         905,
         {QString::fromLatin1(ReceivingServer::kBindFailedText)},
         false},
        // Blocking listens on nothing, so any port will do.
        {"port while blocking",
         2,
         CNetworkSettings::kBlockId,
         "20905",
         false,
         3,
         20905,
         {kRestartText},
         true},
        {"beyond the range", 2, CNetworkSettings::kAskId, "70000", true, 2, 65535, {kRestartText}, true},
    };
    for (const auto& c : cases) {
        // The rows share one database and one message recorder, so texts, mode and port are reset
        // before each dialog is built.
        boxes.Clear();
        db.SetProperty(attr::prop::kReceiveNotesMode, c.mode);
        db.SetProperty(attr::prop::kPort, 905);
        std::vector<int> probed;
        CNetworkSettings dialog(nullptr, db, [&](int port) {
            probed.push_back(port);
            return c.portUsable;
        });
        dialog.show();
        Find<QRadioButton>(dialog, c.optionId)->setChecked(true);
        auto* port = Find<QSpinBox>(dialog, CNetworkSettings::kPortId);
        // The text is put into the spin box's inner line edit, as typing would do. setValue()
        // would clamp 70000 itself, and the row beyond the range would no longer test how the
        // dialog deals with such input.
        port->findChild<QLineEdit*>()->setText(c.typedPort);
        EXPECT_EQ(dialog.Save(), c.closes) << c.what;
        EXPECT_EQ(db.GetPropertyInt(attr::prop::kReceiveNotesMode), c.storedMode) << c.what;
        EXPECT_EQ(db.GetPropertyInt(attr::prop::kPort), c.storedPort) << c.what;
        EXPECT_EQ(boxes.Texts(), c.texts) << c.what;
        // A save may ask the probe once at most, and need not ask at all.
        EXPECT_LE(probed.size(), 1u) << c.what;
    }
}

TEST_F(NetworkSettingsTest, TheReactionsToAReceivedNoteAreStored) {
    // Each property starts opposite to the state chosen below, so a value that Save() failed to
    // write would show up.
    db.SetProperty(attr::prop::kUseNetSend, 0);
    db.SetProperty(attr::prop::kBeepWhen, 1);
    db.SetProperty(attr::prop::kReadWhen, 1);
    CNetworkSettings dialog(nullptr, db);
    Find<QCheckBox>(dialog, CNetworkSettings::kUseNetSendId)->setChecked(true);
    Find<QCheckBox>(dialog, CNetworkSettings::kBeepId)->setChecked(false);
    Find<QCheckBox>(dialog, CNetworkSettings::kReadId)->setChecked(false);
    EXPECT_TRUE(dialog.Save());
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kUseNetSend), 1);
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kBeepWhen), 0);
    EXPECT_EQ(db.GetPropertyInt(attr::prop::kReadWhen), 0);
    // Mode and port were left alone, so no restart is asked for.
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(NetworkSettingsTest, APortIsUsableWhenFreeOrAlreadyOurs) {
    // The service needs a tray, but this test receives no notes, so the reactions do nothing.
    class NoTray : public IReceiveTray {
    public:
        void StartReceivedNote(int, int) override {}
        void RefreshTrayIcon() override {}
        void Beep() override {}
        void ReadAloud(int) override {}
        void SetModalBusy(bool) override {}
        QRect DesktopArea() const override { return {}; }
        QWidget* DialogOwner() override { return nullptr; }
    } tray;
    MessageSink window(0);
    db.SetProperty(attr::prop::kReceiveNotesMode, 0);
    db.SetProperty(attr::prop::kPort, FreePort());
    // Declared after db, tray and window, so that it is destroyed before the objects it was given.
    NetReceiveService service(db, tray, &window);
    ASSERT_TRUE(service.StartFromSettings("127.0.0.1"));
    // Keeps a second port occupied for the whole test, as another program would.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));

    // The service is listening here itself, so a plain attempt to bind this port would find it
    // taken; it must still count as usable, or saving an unchanged port could be refused.
    EXPECT_TRUE(service.PortUsable(service.Server().LocalPort()));
    EXPECT_TRUE(service.PortUsable(FreePort()));
    EXPECT_FALSE(service.PortUsable(other.serverPort()));
    // Valid ports run from 1 to 65535; 0 and 65536 are the nearest values outside.
    for (const int outside : {0, -1, 65536})
        EXPECT_FALSE(service.PortUsable(outside)) << outside;
    // Refusing a port is reported by the return value alone, without a message box.
    EXPECT_TRUE(boxes.Texts().isEmpty());
}
