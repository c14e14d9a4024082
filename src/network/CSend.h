#pragma once

#include "network/NoteSender.h"
#include "network/TransferClient.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zarpine {

class CNotesDatabase;

// "Send note to..." (dialog 648): sends one note over the network to another
// copy of the program, or its text as an e-mail.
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

    NoteSender& Sender() { return sender; }
    TransferClient& Client() { return client; }

public Q_SLOTS:
    void OnSend();

private:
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
