#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

namespace zarpine {

class CNote;
class CNotesDatabase;

// A note's content out of the program and a file's text into it: "Save
// note..", "Save as picture..", "Print note" and "Import file..". Each runs
// its dialogs and boxes as the note's modal ones and stops when the note
// began to close meanwhile.
class NoteOutput {
public:
    // The two-entry filter lists of the commands; the first entry is filter 1.
    static const QStringList kTextFilters;    // TXT, RTF
    static const QStringList kPictureFilters; // JPEG, BMP
    // An imported file larger than this is refused (its text could not fit anyway).
    static constexpr qint64 kMaxImportSize = 64LL * 1024 * 1024;

    static void SaveText(CNote& note);
    static void SavePicture(CNote& note);
    static void Print(CNote& note, CNotesDatabase& db);
    static void Import(CNote& note);

    enum class Dialog { Open, Save };
    struct Chosen {
        QString path;   // empty: cancelled
        int filter = 0; // 1 or 2
    };
    // The system's file dialog over the note window; the chosen filter's
    // extension is added when the name lacks it (in any case), except to an
    // existing file chosen to be opened.
    static Chosen ChooseFile(QWidget* parent, Dialog kind, const QStringList& filters);
    // "name" + ".ext" of the filter "Xyz Files (*.ext)", unless name ends so already.
    static QString WithExtension(const QString& path, const QString& filter);

    // Written whole under a temporary name and renamed: a failed save leaves any
    // old file as it was. Shows why when it fails.
    static bool WriteFile(QWidget* parent, const QString& path, const QByteArray& bytes);
    // A file to import: false (after a box) when it cannot be read, is not a
    // regular file, is too large, or holds bytes no text has.
    static bool ReadImport(QWidget* parent, const QString& path, QByteArray& bytes);
    // UTF-8, or for older files that are not, Latin-1.
    static QString DecodeText(const QByteArray& bytes);

    // The note window as the screen shows it, frame included; what lies
    // behind a translucent note shows through. The window's own drawing where
    // the screen cannot be read.
    static QImage WindowPicture(QWidget& window);
};

} // namespace zarpine
