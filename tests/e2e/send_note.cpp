// Sends formatted notes with an alarm to a running copy of the program, as
// another computer would: zarpine-e2e-send FOLDER PORT [--body-bytes N] [--pause-ms N] [TITLE...].
// Without titles one note "From another computer" goes; otherwise one note per
// title, whose body names it too, and "taken TITLE" is printed as soon as the
// receiver has answered that it took that note. With --body-bytes each body is
// padded with text to about N bytes, and a note the receiver does not take
// ("not taken TITLE") does not stop the ones after it; --pause-ms waits that
// long after each note, as a sender that gives the receiver time.
#include "network/NoteSender.h"
#include "network/TransferClient.h"
#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// A named note's body ends with its title, so the receiver's copy can be told apart.
std::string Body(const std::string& title, std::size_t padding) {
    std::string body =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red200\\green0\\blue0;}"
        "\\f0\\fs24 Sent over the {\\b network} with {\\cf1 colour}\\par";
    if (!title.empty())
        body += " " + title + "\\par";
    // Words and short paragraphs, as a long letter has them.
    static const std::string kLine = "the quick brown fox jumps over the lazy dog again and again\\par ";
    while (body.size() + kLine.size() <= padding)
        body += kLine;
    return body + "}";
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: zarpine-e2e-send FOLDER PORT [TITLE...]\n");
        return 2;
    }
    using namespace zarpine;
    ScriptedMessages boxes;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const auto port = static_cast<quint16>(std::atoi(argv[2]));
    std::size_t padding = 0;
    long pauseMs = 0;
    int first = 3;
    while (first + 1 < argc && std::string(argv[first]).rfind("--", 0) == 0) {
        const std::string option = argv[first];
        const long value = std::atol(argv[first + 1]);
        if (option == "--body-bytes")
            padding = static_cast<std::size_t>(value);
        else if (option == "--pause-ms")
            pauseMs = value;
        first += 2;
    }
    const bool flood = padding > 0;
    std::vector<std::string> titles(argv + first, argv + argc);
    const bool named = !titles.empty();
    if (!named)
        titles.emplace_back("From another computer");
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("sticker.dat"));
    CNotesDatabase db(folder, path);
    db.Initialize();
    // A folder used before keeps its database: making one hashes a password, which is slow.
    if (!QFileInfo::exists(path) || !db.LoadNotesDatabase())
        db.CreateDefaultNotesDatabase();
    const std::vector<int> kept = db.ListNotes();
    const int nid = kept.empty() ? db.AddNote(2, db.GetDefaultGroup()) : kept.front();
    db.SetNoteAttribute(nid, attr::note::kTitleBackColor, 0x80c0ff);
    db.SetNoteAttribute(nid, attr::note::kBodyBackColor, 0xa0d8ff);
    db.SetNoteAttribute(nid, attr::note::kXPos, 300);
    db.SetNoteAttribute(nid, attr::note::kYPos, 200);
    db.SetNoteAttribute(nid, attr::note::kIsReminder, 1);
    db.SetNoteAttribute(nid, attr::note::kRemindAction, 0xFF);
    int code = 0;
    for (const std::string& title : titles) {
        db.SetNoteAttribute(nid, attr::note::kTitle, title);
        db.SetNoteBody(nid, Body(named ? title : std::string(), padding));
        TransferClient client;
        NoteSender sender(db, client);
        const auto result = sender.SendOverNetwork(nid, 0x7F000001u, port, {},
                                                   QStringLiteral("Sent over the network with colour"));
        if (result != NoteSender::Result::Sent && flood) {
            std::printf("not taken %s\n", title.c_str());
            std::fflush(stdout);
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            continue;
        }
        if (result != NoteSender::Result::Sent) {
            code = 1;
            break;
        }
        if (named) {
            std::printf("taken %s\n", title.c_str());
            std::fflush(stdout);
        }
        if (pauseMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    for (const QString& text : boxes.Texts())
        std::fprintf(stderr, "box: %s\n", qUtf8Printable(text));
    return code;
}
