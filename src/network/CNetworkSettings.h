#pragma once

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;

namespace zarpine {

class ClampedSpinBox;
class CNotesDatabase;

// "Network and Send/Receive Notes Settings": how notes are received, on
// which port, and what the program does when one arrives. The receiving
// server starts once, so a new port or a switch between receiving and
// blocking waits for the next start.
class CNetworkSettings : public QDialog {
    Q_OBJECT
public:
    // Whether the program could listen on a port now; the port it already
    // listens on counts as usable.
    using PortCheck = std::function<bool(int port)>;

    static constexpr int kDialogId = 651;
    static constexpr int kUseNetSendId = 911;
    static constexpr int kPortId = 912;
    static constexpr int kReceiveAllId = 913;
    static constexpr int kReceiveTrustedId = 914;
    static constexpr int kAskId = 916;
    static constexpr int kBlockId = 917;
    static constexpr int kBeepId = 919;
    static constexpr int kReadId = 954;
    static constexpr int kPortMin = 1;
    static constexpr int kPortMax = 65535;

    CNetworkSettings(QWidget* parent, CNotesDatabase& db, PortCheck portUsable = {});

    // "Save": false when the dialog stays open (a port that cannot be used).
    bool Save();

private:
    static bool Receiving(int mode);

    CNotesDatabase& db;
    PortCheck portUsable;
    int oldPort = 0;
    int oldMode = 0;
    QButtonGroup* mode;
    ClampedSpinBox* port;
    QCheckBox* useNetSend;
    QCheckBox* beep;
    QCheckBox* read;
};

} // namespace zarpine
