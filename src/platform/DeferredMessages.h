#pragma once

#include "platform/IMessagePresenter.h"

#include <QList>

#include <mutex>

namespace zarpine {

// Collects the boxes of work that runs off the GUI thread, so that they are
// shown there afterwards, in the order in which they were asked for. Boxes
// never come from a worker. Questions cannot wait for an answer: they count
// as "No" and are not shown.
class DeferredMessages final : public IMessagePresenter {
public:
    DeferredMessages() = default;

    // Shows every collected box through presenter (on the GUI thread) and forgets them.
    void ShowOn(IMessagePresenter& presenter);

    void ShowMessage(QObject* owner, const QString& title, const QString& frame, const QString& text,
                     int icon) override;
    bool AskYesNo(QObject* owner, const QString& title, const QString& frame, const QString& text,
                  int icon) override;
    void SystemMessage(const QString& caption, const QString& text, SystemIcon icon) override;
    bool SystemYesNo(const QString& caption, const QString& text, SystemIcon icon) override;

private:
    struct Box {
        bool system;
        QString title; // the window title, or the system box's caption
        QString frame;
        QString text;
        int icon;
        SystemIcon systemIcon;
    };

    mutable std::mutex mutex;
    QList<Box> boxes;
};

} // namespace zarpine
