#include "network/NoticeGate.h"

#include "platform/UserMessages.h"

#include <QMetaObject>

namespace zarpine {

bool NoticeGate::Show(const QString& title, const QString& frame, const QString& text, int icon) {
    if (busy.exchange(true))
        return false;
    const bool queued = QMetaObject::invokeMethod(
        this,
        [this, title, frame, text, icon] {
            UserMessages::ShowMessage(nullptr, title, frame, text, icon);
            busy.store(false);
        },
        Qt::QueuedConnection);
    if (!queued)
        busy.store(false);
    return queued;
}

} // namespace zarpine
