#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zarpine {

// The entries of a note's attach panel, made from its stored file elements,
// and the watcher's rules for the links among them. No windows here.
class AttachEntries {
public:
    // An entry attached and linked under the same name.
    static constexpr int kBoth = 2;

    struct Element {
        int fid;
        int type;
        QString name;
    };
    struct Entry {
        int fid;
        int type;
        QString name;
        bool isOpen = false;
    };

    // One entry per distinct name (exact comparison), in stored order; a name
    // both attached and linked becomes one entry of type kBoth, while a file and
    // a web address of the same name stay what came first.
    static std::vector<Entry> Load(const std::vector<Element>& elements);
    // Shown order: by type, then by name compared byte by byte.
    static bool ShownBefore(const Entry& a, const Entry& b);
    // Whether the watcher follows the entry, and whether it is a window.
    static bool IsWatched(int type);
    static bool IsWindow(int type) { return type == 6; }

    // One watcher run over the entries: files are asked through fileHeldOpen,
    // windows are looked up among titles.
    struct Run {
        bool watched = false;
        int open = 0;
        bool newlyOpen = false;
        bool newlyClosed = false;
    };
    static Run Watch(std::vector<Entry>& entries, const std::function<bool(const QString&)>& fileHeldOpen,
                     const QStringList& titles);

    // What the note does after a run.
    enum class NoteAction { None, BringToFront, Hide, Show };
    static NoteAction Decide(const Run& run, bool noteVisible);
};

} // namespace zarpine
