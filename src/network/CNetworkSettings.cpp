/*
 * Shows the stored receiving mode, port and arrival options, and writes them back when the user
 * saves. The constructor reads the database once and remembers the old port and mode; Save()
 * compares the widgets with these to decide whether the port needs a trial and whether a restart
 * notice is due. A refused port stops the save before anything is written, so the stored settings
 * stay as they were.
 */
#include "network/CNetworkSettings.h"

#include "network/NetReceiveHandler.h"
#include "network/ReceivingServer.h"
#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "resources/Resources.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "ui/ClampedSpinBox.h"
#include "ui/Numbered.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarpine {

CNetworkSettings::CNetworkSettings(QWidget* parent, CNotesDatabase& database, PortCheck check)
    : QDialog(parent), db(database), portUsable(std::move(check)) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Network and Send/Receive Notes Settings"));
    setWindowIcon(Resources::Icon(picture::kWindow));

    auto* receiving = new QGroupBox(QStringLiteral("Receiving notes"), this);
    auto* receivingLayout = new QGridLayout(receiving);
    mode = new QButtonGroup(this);
    const struct {
        int id;
        int value;
        const char* text;
    } modes[] = {
        {kReceiveAllId, NetReceiveHandler::kReceiveAll, "Receive all notes"},
        {kReceiveTrustedId, NetReceiveHandler::kReceiveTrusted, "Receive notes only from trusted PC"},
        {kAskId, NetReceiveHandler::kReceiveAsk, "Ask about receiving notes"},
        {kBlockId, NetReceiveHandler::kReceiveBlock, "Block all incoming notes"},
    };
    int row = 0;
    for (const auto& entry : modes) {
        auto* option = Numbered(new QRadioButton(QString::fromLatin1(entry.text), receiving), entry.id);
        // The button's group id is the stored mode value itself, not its widget number, so
        // checkedId() can go straight into the database in Save().
        mode->addButton(option, entry.value);
        receivingLayout->addWidget(option, row++, 0, 1, 3);
    }
    // There is no list of trusted computers to receive from.
    mode->button(NetReceiveHandler::kReceiveTrusted)->setEnabled(false);

    port = Numbered(new ClampedSpinBox(receiving), kPortId);
    port->setRange(kPortMin, kPortMax);
    port->setButtonSymbols(QAbstractSpinBox::NoButtons);
    auto* portLabel = new QLabel(QStringLiteral("Port:"), receiving);
    portLabel->setBuddy(port);
    receivingLayout->addWidget(portLabel, row, 0);
    receivingLayout->addWidget(port, row, 1);
    receivingLayout->setColumnStretch(2, 1);

    useNetSend =
        Numbered(new QCheckBox(QStringLiteral("Use Net Send if can't send note"), this), kUseNetSendId);
    beep = Numbered(new QCheckBox(QStringLiteral("Beep when receive note"), this), kBeepId);
    read = Numbered(new QCheckBox(QStringLiteral("Read received notes"), this), kReadId);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    save->setDefault(true);
    // The dialog closes only if Save() returns true; the button does not close it by itself.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Save())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(receiving);
    layout->addWidget(beep);
    layout->addWidget(read);
    layout->addWidget(useNetSend);
    layout->addWidget(buttons);

    // Kept as read, not as the port box shows it, because Save() measures changes against what the
    // database held.
    oldPort = db.GetPropertyInt(attr::prop::kPort);
    oldMode = db.GetPropertyInt(attr::prop::kReceiveNotesMode);
    port->setValue(oldPort);
    // The keyboard starts on the chosen mode; the arrows move between the modes.
    if (QAbstractButton* option = mode->button(oldMode)) {
        // A stored kReceiveTrusted is checked here although its button is disabled, so it survives
        // a save until another mode is picked.
        option->setChecked(true);
        option->setFocus();
    }
    useNetSend->setChecked(db.GetPropertyInt(attr::prop::kUseNetSend) != 0);
    beep->setChecked(db.GetPropertyInt(attr::prop::kBeepWhen) != 0);
    read->setChecked(db.GetPropertyInt(attr::prop::kReadWhen) != 0);
}

// Depends on the order of the constants: kReceiveBlock must stay above every receiving mode and
// kReceiveAll must stay the lowest. Values outside that span count as not receiving.
bool CNetworkSettings::Receiving(int value) {
    return value >= NetReceiveHandler::kReceiveAll && value < NetReceiveHandler::kReceiveBlock;
}

bool CNetworkSettings::Save() {
    // A mode the database held that no option shows stays as it was.
    const int newMode = mode->checkedId() >= 0 ? mode->checkedId() : oldMode;
    // Read once, so the comparison, the trial and the stored value all use the same number.
    const int newPort = port->ClampedValue();
    // The trial below is skipped for an unchanged port, for a mode that does not receive, and when
    // no PortCheck was given.
    const bool portChanged = newPort != oldPort;
    // Better now than as an error at the next start, with receiving gone.
    if (portChanged && Receiving(newMode) && portUsable && !portUsable(newPort)) {
        UserMessages::ShowMessage(this, QStringLiteral("Error"), QString(),
                                  QString::fromLatin1(ReceivingServer::kBindFailedText),
                                  picture::kExclamation);
        port->setFocus();
        port->selectAll();
        return false;
    }
    db.SetProperty(attr::prop::kReceiveNotesMode, newMode);
    db.SetProperty(attr::prop::kUseNetSend, useNetSend->isChecked() ? 1 : 0);
    db.SetProperty(attr::prop::kBeepWhen, beep->isChecked() ? 1 : 0);
    db.SetProperty(attr::prop::kReadWhen, read->isChecked() ? 1 : 0);
    // A restart matters only if the port changed or receiving switches on or off. With the same
    // port, going from a receiving mode to kReceiveBlock makes the two sides false and true, so
    // the notice appears.
    if (!portChanged && Receiving(newMode) == Receiving(oldMode))
        return true;
    // Also reached when only the mode crossed over; the same port is then stored again.
    db.SetProperty(attr::prop::kPort, newPort);
    UserMessages::ShowMessage(this, QStringLiteral("Attention"), QString(),
                              QStringLiteral("You need to restart the program to apply changes!"),
                              picture::kExclamation);
    return true;
}

} // namespace zarpine
