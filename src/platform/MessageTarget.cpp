#include "platform/MessageTarget.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace zarpine {

LResult MessageTarget::Dispatch(unsigned msg, WParam wParam, LParam lParam) {
    const auto it = table.find(msg);
    return it == table.end() ? 0 : it->second(wParam, lParam);
}

LResult SendMessage(MessageTarget* target, unsigned msg, WParam wParam, LParam lParam) {
    return target ? target->Dispatch(msg, wParam, lParam) : 0;
}

bool PostMessage(QObject* receiver, unsigned msg, WParam wParam, LParam lParam) {
    if (!receiver)
        return false;
    // Queued events die with their receiver, so the lambda never runs on a dead object.
    return QMetaObject::invokeMethod(
        receiver,
        [receiver, msg, wParam, lParam] {
            if (auto* target = dynamic_cast<MessageTarget*>(receiver))
                target->Dispatch(msg, wParam, lParam);
        },
        Qt::QueuedConnection);
}

} // namespace zarpine
