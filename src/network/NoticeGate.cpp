/*
 * Runs one message box at a time on this object's thread: the first caller queues it, later
 * callers are only counted, and Closed reports the count until none is left.
 */
#include "network/NoticeGate.h"

#include "platform/PictureIds.h"
#include "platform/UserMessages.h"

#include <QMetaObject>

namespace zarpine {

bool NoticeGate::Show(const QString& title, const QString& frame, const QString& text, int icon) {
    {
        // The lock covers only the flags, so callers can still be counted while a box is open.
        std::lock_guard guard(lock);
        if (busy) {
            ++folded;
            return false;
        }
        busy = true;
    }
    const bool queued = QMetaObject::invokeMethod(
        this,
        [this, title, frame, text, icon] {
            UserMessages::ShowMessage(nullptr, title, frame, text, icon);
            Closed(title);
        },
        Qt::QueuedConnection);
    if (!queued) {
        std::lock_guard guard(lock);
        busy = false;
    }
    return queued;
}

bool NoticeGate::Busy() const {
    std::lock_guard guard(lock);
    return busy;
}

void NoticeGate::Closed(const QString& title) {
    for (;;) {
        int more = 0;
        {
            // Testing folded and clearing busy under one lock loses no count: with three folded,
            // one box tells of three, then the loop looks again.
            std::lock_guard guard(lock);
            more = folded;
            folded = 0;
            if (more == 0) {
                busy = false;
                return;
            }
        }
        // Those that come while this box is open are told in the next one.
        const QString text =
            more == 1 ? QString::fromLatin1(kOneMoreText) : QString::fromLatin1(kMoreText).arg(more);
        UserMessages::ShowMessage(nullptr, title, QString(), text, picture::kExclamation);
    }
}

} // namespace zarpine
