#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace zarpine {

class CFileBox;
class IDesktop;

// The one watcher of every note's links: it keeps the titles of the desktop's
// visible windows and runs each attach panel's check, once a second for the
// files and as soon as a window comes, goes or is renamed. The titles are read
// again when the desktop reports a change (several changes close together are
// read once), or every 1800 ms from a desktop that reports none. Only panels
// with a file or window to watch are registered; with none the watcher sleeps.
class AttachWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int kWatchInterval = 1000;
    static constexpr int kTitleInterval = 1800;
    // A burst of title changes (a title that changes every few milliseconds)
    // is read at most this often.
    static constexpr int kTitleSettle = 100;

    // The program's watcher, made on first use and owned by the application.
    static AttachWatcher& Current();
    // The watcher when there is one; nullptr before the first note and after the application.
    static AttachWatcher* Existing();

    void Register(CFileBox* panel);
    void Unregister(CFileBox* panel);
    // The published titles; read now while the watcher has not read them.
    QStringList Titles() const;
    // The same titles as a note's record holds them (reserved markup broken),
    // which is what the links are compared with.
    const QStringList& StoredTitles() const { return storedTitles; }
    bool TitlesReady() const { return titlesReady; }
    // Reads the titles now and runs every panel's check.
    void RefreshTitles();
    void WatchAll();
    int TitleReads() const { return titleReads; }

private:
    explicit AttachWatcher(QObject* parent);
    void Connect();
    void Disconnect();
    void TitlesChanged();

    QList<QPointer<CFileBox>> panels;
    QPointer<IDesktop> desktop;
    QStringList titles;
    QStringList storedTitles;
    bool titlesReady = false;
    bool busy = false;
    int titleReads = 0;
    QTimer watchTimer;
    QTimer titleTimer;
    QTimer settleTimer;
};

} // namespace zarpine
