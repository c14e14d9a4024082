#pragma once

#include "network/NoteSender.h"
#include "network/TransferClient.h"
#include "platform/DeferredMessages.h"

#include <QDialog>

#include <thread>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zarpine {

class CNotesDatabase;

// "Send note to..." (dialog 648): sends one note over the network to another
// copy of the program, or its text as an e-mail.
//
// The lookup and the transfer never block the GUI thread and run no event
// loop of their own: the transfer's waits run on a worker, the dialog shows
// it is busy meanwhile, and the result comes back by a queued call that shows
// the transfer's boxes on the GUI thread. Closing the dialog in any way
// cancels the waits; what comes back afterwards is dropped.
class CSend : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 648;
    static constexpr int kIdViaMail = 901;
    static constexpr int kIdViaNet = 902;
    static constexpr int kIdByIp = 903;
    static constexpr int kIdByName = 904;
    static constexpr int kIdIp = 909;
    static constexpr int kIdEmail = 918;
    static constexpr int kIdName = 920;
    static constexpr int kIdSend = 921;
    static constexpr int kIdPort = 922;
    static constexpr int kIdAddressBook = 940;
    static constexpr int kIdSaveToAddressBook = 942;
    static constexpr int kIdSelectComputer = 945;
    static constexpr int kIdCancel = 2;

    // nid and the note's plain text come from the note window.
    CSend(QWidget* owner, CNotesDatabase& db, int nid, const QString& plainText);
    ~CSend() override;
    CSend(const CSend&) = delete;
    CSend& operator=(const CSend&) = delete;

    NoteSender& Sender() { return sender; }
    TransferClient& Client() { return client; }
    // A lookup or transfer is under way.
    bool Busy() const { return busy; }

    void done(int result) override;

public Q_SLOTS:
    void OnSend();

private:
    void SetBusy(bool on);
    void OnLookedUp(bool found, const QString& computer, std::uint32_t address);
    void OnTransferred(NoteSender::Result result, const QString& computer);
    // Ends the waits of a running transfer and waits for its worker.
    void CancelTransfer();
    void Restore();
    void StoreLastSend();
    void UpdateControls();
    bool ViaNet() const;
    bool ByName() const;

    CNotesDatabase& db;
    int nid;
    QString plainText;
    TransferClient client;
    NoteSender sender;
    DeferredMessages transferBoxes; // filled by the worker, shown on the GUI thread
    std::thread worker;
    bool busy = false;
    bool abandoned = false;

    QRadioButton* viaNet = nullptr;
    QRadioButton* viaMail = nullptr;
    QRadioButton* byIp = nullptr;
    QRadioButton* byName = nullptr;
    QLineEdit* ip = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* port = nullptr;
    QLineEdit* email = nullptr;
    QPushButton* selectComputer = nullptr;
    QPushButton* fromAddressBook = nullptr;
    QPushButton* toAddressBook = nullptr;
    QPushButton* send = nullptr;
};

} // namespace zarpine
