#pragma once

#include <QObject>
#include <QString>

#include <mutex>

namespace zarpine {

// Shows the program's message box on the thread this object lives on (the
// GUI thread) for callers on any thread, without waiting for it. One box at a
// time: the ones asked for while a box is waiting or open are counted, and
// when it closes one box tells how many more there were, so a flood of
// requests shows the user a couple of boxes and holds no worker thread.
class NoticeGate : public QObject {
    Q_OBJECT
public:
    explicit NoticeGate(QObject* parent = nullptr) : QObject(parent) {}

    // True when the box will be shown; false when it was counted into the box that follows the open one.
    bool Show(const QString& title, const QString& frame, const QString& text, int icon);
    bool Busy() const;

    static constexpr const char* kOneMoreText = "One more note could not be received.";
    static constexpr const char* kMoreText = "%1 more notes could not be received.";

private:
    // On the GUI thread, after a box has closed: the count of the folded ones, until none is left.
    void Closed(const QString& title);

    mutable std::mutex lock;
    bool busy = false;
    int folded = 0;
};

} // namespace zarpine
