/*
 * Runs the attach panels' checks from timers and desktop signals while at least one panel is
 * registered. The first panel starts the timers through Connect, and the last to leave stops them
 * and clears the titles. RefreshTitles reads the titles and then checks the panels, while the
 * one-second timer checks them against the titles last read. The busy flag keeps both from running
 * inside a check.
 */
#include "notes/AttachWatcher.h"

#include "notes/CFileBox.h"
#include "platform/Services.h"
#include "storage/Markup.h"

#include <QCoreApplication>

namespace zarpine {

namespace {
QPointer<AttachWatcher>& Slot() {
    static QPointer<AttachWatcher> current;
    return current;
}
} // namespace

AttachWatcher& AttachWatcher::Current() {
    // The slot empties itself when the application deletes the watcher, so a later call makes a
    // new one.
    if (!Slot())
        Slot() = new AttachWatcher(QCoreApplication::instance());
    return *Slot();
}

AttachWatcher* AttachWatcher::Existing() {
    return Slot().data();
}

AttachWatcher::AttachWatcher(QObject* parent) : QObject(parent) {
    watchTimer.setInterval(kWatchInterval);
    titleTimer.setInterval(kTitleInterval);
    settleTimer.setInterval(kTitleSettle);
    settleTimer.setSingleShot(true);
    connect(&watchTimer, &QTimer::timeout, this, &AttachWatcher::WatchAll);
    connect(&titleTimer, &QTimer::timeout, this, &AttachWatcher::RefreshTitles);
    connect(&settleTimer, &QTimer::timeout, this, &AttachWatcher::RefreshTitles);
}

void AttachWatcher::Register(CFileBox* panel) {
    if (panels.contains(panel))
        return;
    panels.removeAll(nullptr);
    panels.append(panel);
    if (panels.size() == 1)
        Connect();
}

void AttachWatcher::Unregister(CFileBox* panel) {
    panels.removeAll(panel);
    // Panels destroyed without unregistering leave null pointers, which would keep the list from
    // being empty and the timers running.
    panels.removeAll(nullptr);
    if (panels.isEmpty())
        Disconnect();
}

void AttachWatcher::Connect() {
    // The desktop in use now: tests put theirs in place before the first note.
    desktop = &Services::Desktop();
    connect(desktop, &IDesktop::WindowTitlesChanged, this, &AttachWatcher::TitlesChanged);
    watchTimer.start();
    if (!desktop->ReportsTitleChanges())
        titleTimer.start();
    // The first check runs once the panel that came is whole.
    settleTimer.start();
}

void AttachWatcher::Disconnect() {
    if (desktop)
        disconnect(desktop, nullptr, this, nullptr);
    desktop = nullptr;
    watchTimer.stop();
    titleTimer.stop();
    settleTimer.stop();
    titlesReady = false;
    titles.clear();
    storedTitles.clear();
}

QStringList AttachWatcher::Titles() const {
    return titlesReady ? titles : Services::Desktop().VisibleWindowTitles();
}

// Changes at 0, 30 and 90 ms lead to one read, about 100 ms after the first.
void AttachWatcher::TitlesChanged() {
    // Not restarted: a title that never stops changing is still read.
    if (!settleTimer.isActive())
        settleTimer.start();
}

void AttachWatcher::RefreshTitles() {
    if (!desktop || busy)
        return;
    titlesReady = false;
    titles = desktop->VisibleWindowTitles();
    storedTitles.clear();
    for (const QString& title : titles)
        storedTitles << QString::fromStdString(Markup::DefuseAttributeValue(title.toStdString()));
    ++titleReads;
    // Set before the checks, as WatchAll passes this flag on to the panels.
    titlesReady = true;
    WatchAll();
}

void AttachWatcher::WatchAll() {
    if (busy)
        return;
    // A check that runs an event loop can let a timer fire; the nested call then returns at once.
    busy = true;
    // A panel's check may show a note, which may run anything; the list is copied.
    const QList<QPointer<CFileBox>> now = panels;
    // A panel destroyed by an earlier panel's check has become null here and is skipped.
    for (const QPointer<CFileBox>& panel : now)
        if (panel)
            panel->Watch(storedTitles, titlesReady);
    busy = false;
}

} // namespace zarpine
