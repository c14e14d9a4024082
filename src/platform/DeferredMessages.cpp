/*
 * Keeps requested boxes as plain data in a list guarded by a mutex, until ShowOn replays them
 * through another presenter.
 */
#include "platform/DeferredMessages.h"

namespace zarpine {

void DeferredMessages::ShowOn(IMessagePresenter& presenter) {
    QList<Box> taken;
    {
        std::lock_guard guard(mutex);
        // Taking the list out frees the lock before the first box is shown, so a worker adding one
        // need not wait for the user. Boxes added meanwhile stay for the next ShowOn.
        taken.swap(boxes);
    }
    for (const Box& box : taken) {
        if (box.system)
            presenter.SystemMessage(box.title, box.text, box.systemIcon);
        else
            presenter.ShowMessage(nullptr, box.title, box.frame, box.text, box.icon);
    }
}

void DeferredMessages::ShowMessage(QObject*, const QString& title, const QString& frame, const QString& text,
                                   int icon) {
    std::lock_guard guard(mutex);
    boxes.append({false, title, frame, text, icon, SystemIcon::Error});
}

bool DeferredMessages::AskYesNo(QObject*, const QString&, const QString&, const QString&, int) {
    return false;
}

void DeferredMessages::SystemMessage(const QString& caption, const QString& text, SystemIcon icon) {
    std::lock_guard guard(mutex);
    // The empty frame and the 0 are fillers; ShowOn reads neither for a system box.
    boxes.append({true, caption, QString(), text, 0, icon});
}

bool DeferredMessages::SystemYesNo(const QString&, const QString&, SystemIcon) {
    return false;
}

} // namespace zarpine
