#pragma once

#include <QRect>

class QWidget;

namespace zarpine {

// What the import of a received note needs from the tray window.
class IReceiveTray {
public:
    IReceiveTray() = default;
    IReceiveTray(const IReceiveTray&) = delete;
    IReceiveTray& operator=(const IReceiveTray&) = delete;
    virtual ~IReceiveTray() = default;

    // Starts the note's thread, registers it in noteThreads and waits for its
    // window at most waitMs; then sends it command 343 (bring to front) and
    // cancels the tray window's modal state.
    virtual void StartReceivedNote(int nid, int waitMs) = 0;
    virtual void RefreshTrayIcon() = 0;
    // The received-note tone: 500 Hz for 500 ms.
    virtual void Beep() = 0;
    // Sends the note command 766 (read aloud); a no-op until reading aloud exists.
    virtual void ReadAloud(int nid) = 0;
    // The tray window's modalBusy flag, set while the question is open.
    virtual void SetModalBusy(bool busy) = 0;
    // The desktop's client area, which received notes are fitted into.
    virtual QRect DesktopArea() const = 0;
    // Owner of the question dialog.
    virtual QWidget* DialogOwner() = 0;
};

} // namespace zarpine
