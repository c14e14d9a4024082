// Fixture and reader for the crash harness:
//   zarpine-crash-tool fixture FOLDER COUNT PORT   a data folder with COUNT notes, receiving on PORT
//   zarpine-crash-tool snapshot FILE               one line per note: title, body digest, whether
//                                                  the body still holds the note's own text
// The snapshot reads the file as the program's start-up does: database key,
// then the load checks. Exit status 1 when the file cannot be loaded.
#include "platform/ScriptedMessages.h"
#include "shell/DataFolder.h"
#include "storage/CNotesDatabase.h"
#include "storage/FileCipher.h"
#include "storage/RecordNames.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace zarpine;

constexpr int kGuestUid = 2;

// The body of a fixture note: a formatted RTF text that names the note, long
// enough that a save of the whole database takes several writes.
std::string FixtureBody(const std::string& title, int index) {
    std::string body =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green90\\blue160;}"
        "\\f0\\fs20 ";
    body += title;
    body += "\\par {\\b Fixture} note number " + std::to_string(index) + ".\\par ";
    for (int line = 0; line < 12; ++line)
        body += "{\\cf1 Line " + std::to_string(line) + "} of the text that must survive every kill.\\par ";
    return body + "}";
}

void PrintBoxes(const ScriptedMessages& boxes) {
    for (const QString& text : boxes.Texts())
        std::fprintf(stderr, "box: %s\n", qUtf8Printable(text));
}

int Fixture(const QString& folder, int count, int port) {
    ScriptedMessages boxes;
    QDir().mkpath(folder);
    CNotesDatabase db(folder, QDir(folder).filePath(QStringLiteral("sticker.dat")));
    db.Initialize();
    if (!db.CreateDefaultNotesDatabase() || !db.CreateDefaultAddressBook()) {
        PrintBoxes(boxes);
        return 1;
    }
    // No dialog at start-up, every note taken without a question, no sound.
    db.SetProperty(attr::prop::kIsFirstRun, 0);
    db.SetProperty(attr::prop::kReceiveNotesMode, 0);
    db.SetProperty(attr::prop::kBeepWhen, 0);
    db.SetProperty(attr::prop::kReadWhen, 0);
    db.SetProperty(attr::prop::kPort, port);
    const int group = db.GetDefaultGroup();
    for (int i = 1; i <= count; ++i) {
        const int nid = db.AddNote(kGuestUid, group);
        if (nid < 0) {
            PrintBoxes(boxes);
            return 1;
        }
        char title[32];
        std::snprintf(title, sizeof title, "fixture-%04d", i);
        db.SetNoteAttribute(nid, attr::note::kTitle, title);
        db.SetNoteBody(nid, FixtureBody(title, i));
        db.SetNoteAttribute(nid, attr::note::kXPos, 20 + (i * 37) % 700);
        db.SetNoteAttribute(nid, attr::note::kYPos, 20 + (i * 53) % 500);
    }
    if (!db.SaveNotesDatabase()) {
        PrintBoxes(boxes);
        return 1;
    }
    // The version this program writes, so that start-up loads instead of setting aside.
    QFile version(QDir(folder).filePath(QStringLiteral("version.dat")));
    const QByteArray line = QStringLiteral("###%1.%2###1###")
                                .arg(DataFolder::kVersionMajor)
                                .arg(DataFolder::kVersionMinor)
                                .toLatin1();
    if (!version.open(QIODevice::WriteOnly | QIODevice::Truncate) || version.write(line) != line.size()) {
        std::fprintf(stderr, "cannot write %s\n", qUtf8Printable(version.fileName()));
        return 1;
    }
    return 0;
}

int Snapshot(const QString& path) {
    ScriptedMessages boxes;
    FileCipher cipher;
    std::string text;
    CNotesDatabase db;
    if (!cipher.DecryptFileToText(path, text) || !db.LoadNotesText(text)) {
        PrintBoxes(boxes);
        return 1;
    }
    std::vector<std::string> lines;
    for (const int nid : db.ListAllNotes()) {
        const std::string title = db.GetNoteAttribute(nid, attr::note::kTitle);
        const std::string body = db.GetNoteBody(nid);
        const QByteArray digest =
            QCryptographicHash::hash(QByteArray::fromStdString(body), QCryptographicHash::Sha1).toHex();
        const bool ownText = !title.empty() && body.find(title) != std::string::npos;
        lines.push_back(title + '\t' + digest.toStdString() + '\t' + (ownText ? "text" : "no-text"));
    }
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines)
        std::printf("%s\n", line.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "fixture" && argc == 5)
        return Fixture(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    if (command == "snapshot" && argc == 3)
        return Snapshot(QString::fromLocal8Bit(argv[2]));
    std::fprintf(stderr, "usage: zarpine-crash-tool fixture FOLDER COUNT PORT | snapshot FILE\n");
    return 2;
}
