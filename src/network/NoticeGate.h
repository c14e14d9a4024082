#pragma once

#include <QObject>
#include <QString>

#include <atomic>

namespace zarpine {

// Shows the program's message box on the thread this object lives on (the
// GUI thread) for callers on any thread, without waiting for it. While one
// box is waiting or open, further ones are dropped, so a flood of requests
// shows the user one box at a time and holds no worker thread.
class NoticeGate : public QObject {
    Q_OBJECT
public:
    explicit NoticeGate(QObject* parent = nullptr) : QObject(parent) {}

    // True when the box will be shown; false when another one is pending.
    bool Show(const QString& title, const QString& frame, const QString& text, int icon);
    bool Busy() const { return busy.load(); }

private:
    std::atomic<bool> busy{false};
};

} // namespace zarpine
