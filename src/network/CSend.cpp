/*
 * Sends one note to another computer or by mail. A mail send is handed over at once, while a
 * network send goes from OnSend() through a lookup that calls OnLookedUp(), a transfer on a worker
 * thread, and OnTransferred() back on the dialog's thread. The busy flag spans that whole chain
 * and keeps a second send out. Closing the dialog midway sets abandoned, cancels the client and
 * joins the worker, and later callbacks then return without acting. The last used target is kept
 * in the database and restored at the next opening.
 */
#include "network/CSend.h"

#include "network/NetMessages.h"
#include "platform/IMessagePresenter.h"
#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zarpine {

namespace {

template <class Widget> Widget* Named(Widget* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

// lastIP holds the address as a number; older files may hold it signed.
std::uint32_t ReadAddress(const std::string& text) {
    // The cast works modulo 2 to the 32nd, so -1062731775 and 3232235521 both give 3232235521.
    // Text that is no number gives 0.
    return static_cast<std::uint32_t>(QString::fromStdString(text).toLongLong());
}

} // namespace

CSend::CSend(QWidget* owner, CNotesDatabase& database, int noteId, const QString& text)
    : QDialog(owner), db(database), nid(noteId), plainText(text), sender(database, client) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Send note to..."));

    viaNet = Named(new QRadioButton(QStringLiteral("Send Note over LAN/WLAN or Internet"), this), kIdViaNet);
    viaMail = Named(new QRadioButton(QStringLiteral("Send Note as Email"), this), kIdViaMail);
    auto* channels = new QButtonGroup(this);
    channels->addButton(viaNet);
    channels->addButton(viaMail);

    auto* netFrame = new QGroupBox(this);
    byIp = Named(new QRadioButton(QStringLiteral("Computer IP"), netFrame), kIdByIp);
    byName = Named(new QRadioButton(QStringLiteral("Computer Name"), netFrame), kIdByName);
    auto* addressing = new QButtonGroup(this);
    addressing->addButton(byIp);
    addressing->addButton(byName);
    ip = Named(new QLineEdit(netFrame), kIdIp);
    // One number from 0 to 255 without leading zeros. The pattern below accepts one to four of
    // them, so passing it does not mean the address is complete.
    const QString octet = QStringLiteral("(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])");
    ip->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^%1(\\.%1){0,3}$").arg(octet)), ip));
    name = Named(new QLineEdit(netFrame), kIdName);
    port = Named(new QLineEdit(netFrame), kIdPort);
    // Limits typing only: setText() in Restore() bypasses it and the field can be left empty, so
    // OnLookedUp() checks the range again.
    port->setValidator(new QIntValidator(1, 65535, port));
    selectComputer =
        Named(new QPushButton(QStringLiteral("Select Computer in LAN/WLAN"), netFrame), kIdSelectComputer);
    auto* netGrid = new QGridLayout(netFrame);
    netGrid->addWidget(byIp, 0, 0);
    netGrid->addWidget(ip, 0, 1);
    netGrid->addWidget(byName, 1, 0);
    netGrid->addWidget(name, 1, 1);
    netGrid->addWidget(new QLabel(QStringLiteral("Port:"), netFrame), 2, 0);
    netGrid->addWidget(port, 2, 1);
    netGrid->addWidget(selectComputer, 3, 0, 1, 2);

    auto* mailFrame = new QGroupBox(this);
    email = Named(new QLineEdit(mailFrame), kIdEmail);
    auto* mailLayout = new QHBoxLayout(mailFrame);
    mailLayout->addWidget(new QLabel(QStringLiteral("E-mail"), mailFrame));
    mailLayout->addWidget(email);

    fromAddressBook =
        Named(new QPushButton(QStringLiteral("Select from Address Book"), this), kIdAddressBook);
    toAddressBook =
        Named(new QPushButton(QStringLiteral("Save to Address Book"), this), kIdSaveToAddressBook);
    send = Named(new QPushButton(QStringLiteral("Send"), this), kIdSend);
    send->setDefault(true);
    auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), kIdCancel);
    cancel->setAutoDefault(false);
    // The address book and computer discovery are not part of the program yet.
    fromAddressBook->setEnabled(false);
    toAddressBook->setEnabled(false);
    selectComputer->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fromAddressBook);
    buttons->addWidget(toAddressBook);
    buttons->addStretch();
    buttons->addWidget(send);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(viaNet);
    layout->addWidget(netFrame);
    layout->addWidget(viaMail);
    layout->addWidget(mailFrame);
    layout->addLayout(buttons);

    // The buttons of a group exclude each other, so picking viaMail also toggles viaNet, and one
    // connection per group is enough.
    connect(viaNet, &QRadioButton::toggled, this, &CSend::UpdateControls);
    connect(byIp, &QRadioButton::toggled, this, &CSend::UpdateControls);
    connect(send, &QPushButton::clicked, this, &CSend::OnSend);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    Restore();
}

// Destroying a std::thread that is still joinable ends the program, so the worker is joined here
// even if done() never ran.
CSend::~CSend() {
    abandoned = true;
    CancelTransfer();
}

void CSend::CancelTransfer() {
    // Cancel comes before the join, which blocks the calling thread until the worker ends. A
    // second call finds nothing joinable and skips the join.
    client.Cancel();
    if (worker.joinable())
        worker.join();
}

void CSend::done(int result) {
    if (busy) {
        // Cancel, the close box or the program's exit: nothing of this send shows any more.
        abandoned = true;
        // The worker may have queued OnTransferred() before the join returns; that call still
        // arrives later, and abandoned makes it return at once.
        CancelTransfer();
        SetBusy(false);
    }
    QDialog::done(result);
}

void CSend::SetBusy(bool on) {
    busy = on;
    send->setEnabled(!on);
    if (on)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

bool CSend::ViaNet() const {
    return viaNet->isChecked();
}
bool CSend::ByName() const {
    return byName->isChecked();
}

void CSend::Restore() {
    (db.GetPropertyInt(attr::prop::kLastVia) == 0 ? viaMail : viaNet)->setChecked(true);
    (db.GetPropertyInt(attr::prop::kLastIPorPC) == 1 ? byName : byIp)->setChecked(true);
    const std::uint32_t address = ReadAddress(db.GetProperty(attr::prop::kLastIP));
    ip->setText(address == 0 ? QString() : NoteSender::Dotted(address));
    name->setText(QString::fromStdString(db.GetProperty(attr::prop::kLastPC)));
    port->setText(QString::number(db.GetPropertyInt(attr::prop::kLastPort)));
    email->setText(QString::fromStdString(db.GetProperty(attr::prop::kLastEmail)));
    // Called directly because setChecked() emits toggled only on a change: when viaMail is
    // restored, viaNet may never signal.
    UpdateControls();
}

void CSend::UpdateControls() {
    const bool net = ViaNet();
    email->setEnabled(!net);
    byIp->setEnabled(net);
    byName->setEnabled(net);
    port->setEnabled(net);
    ip->setEnabled(net && !ByName());
    name->setEnabled(net && ByName());
}

void CSend::StoreLastSend() {
    std::uint32_t address = 0;
    NoteSender::ParseDotted(ip->text(), address);
    db.SetProperty(attr::prop::kLastVia, ViaNet() ? 1 : 0);
    db.SetProperty(attr::prop::kLastIPorPC, ByName() ? 1 : 0);
    // Written as the signed integer every number of the database is.
    db.SetProperty(attr::prop::kLastIP, static_cast<int>(static_cast<std::int32_t>(address)));
    db.SetProperty(attr::prop::kLastPC, name->text().toStdString());
    db.SetProperty(attr::prop::kLastPort, port->text().toInt());
    db.SetProperty(attr::prop::kLastEmail, email->text().toStdString());
}

void CSend::OnSend() {
    if (busy)
        return;
    if (!ViaNet()) {
        StoreLastSend();
        accept();
        sender.SendMail(nid, email->text(), plainText);
        return;
    }
    QString computer = name->text();
    std::uint32_t address = 0;
    NoteSender::ParseDotted(ip->text(), address);
    if (!sender.CheckTarget(ByName(), computer, address))
        return;
    // Has to precede LookUp(): a callback arriving during that call would clear the flag, and
    // setting it afterwards would leave the dialog busy.
    SetBusy(true);
    sender.LookUp(ByName(), computer, address, this,
                  [this](bool found, const QString& host, std::uint32_t at) { OnLookedUp(found, host, at); });
}

void CSend::OnLookedUp(bool found, const QString& computer, std::uint32_t address) {
    if (abandoned)
        return;
    if (!found) {
        SetBusy(false); // the dialog stays open
        return;
    }
    // StoreLastSend() reads the widgets, so the looked-up address and name go into them first.
    ip->setText(NoteSender::Dotted(address));
    name->setText(computer);
    StoreLastSend();
    // Empty text gives 0 and so falls back to the default port, as 70000 would.
    int target = port->text().toInt();
    if (target <= 0 || target > 65535)
        target = net::kDefaultPort;
    const auto targetPort = static_cast<std::uint16_t>(target);
    // The worker gets address, port and name by copy and must touch no widget; the dialog leaves
    // transferBoxes alone until the join. Assigning over a thread that is still joinable would end
    // the program, and the busy flag prevents that by holding off a second send until
    // OnTransferred() has joined.
    worker = std::thread([this, address, targetPort, computer] {
        const NoteSender::Result result = sender.Transfer(nid, address, targetPort, transferBoxes);
        // Queued, so OnTransferred() runs on the dialog's thread; if the dialog is destroyed
        // first, the call is dropped.
        QMetaObject::invokeMethod(
            this, [this, result, computer] { OnTransferred(result, computer); }, Qt::QueuedConnection);
    });
}

void CSend::OnTransferred(NoteSender::Result result, const QString& computer) {
    if (abandoned)
        return;
    if (worker.joinable())
        worker.join(); // its last step was to send this
    // Must come before accept(): done() would otherwise take the finished send for one broken off
    // and set abandoned.
    SetBusy(false);
    transferBoxes.ShowOn(UserMessages::Presenter());
    if (result != NoteSender::Result::Sent)
        sender.NetSendFallback(computer, plainText);
    accept();
    if (result == NoteSender::Result::ConnectFailed)
        UserMessages::ShowMessage(nullptr, QStringLiteral("Error"), QString(),
                                  QString::fromLatin1(NoteSender::kCannotConnectText), picture::kExclamation);
}

} // namespace zarpine
