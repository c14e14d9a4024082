// Sends one formatted note with an alarm to a running copy of the program, as
// another computer would: zarpine-e2e-send FOLDER PORT.
#include "network/NoteSender.h"
#include "network/TransferClient.h"
#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: zarpine-e2e-send FOLDER PORT\n");
        return 2;
    }
    using namespace zarpine;
    ScriptedMessages boxes;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    CNotesDatabase db(folder, QDir(folder).filePath(QStringLiteral("sticker.dat")));
    db.Initialize();
    db.CreateDefaultNotesDatabase();
    const int nid = db.AddNote(2, db.GetDefaultGroup());
    db.SetNoteAttribute(nid, "title", "From another computer");
    db.SetNoteBody(nid,
                   "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red200\\green0\\blue0;}"
                   "\\f0\\fs24 Sent over the {\\b network} with {\\cf1 colour}\\par}");
    db.SetNoteAttribute(nid, "titleBackColor", 0x80c0ff);
    db.SetNoteAttribute(nid, "bodyBackColor", 0xa0d8ff);
    db.SetNoteAttribute(nid, "xPos", 300);
    db.SetNoteAttribute(nid, "yPos", 200);
    db.SetNoteAttribute(nid, "isReminder", 1);
    db.SetNoteAttribute(nid, "remindAction", 0xFF);
    TransferClient client;
    NoteSender sender(db, client);
    const auto result = sender.SendOverNetwork(nid, 0x7F000001u, static_cast<quint16>(std::atoi(argv[2])), {},
                                               QStringLiteral("Sent over the network with colour"));
    for (const QString& text : boxes.Texts())
        std::fprintf(stderr, "box: %s\n", qUtf8Printable(text));
    return result == NoteSender::Result::Sent ? 0 : 1;
}
