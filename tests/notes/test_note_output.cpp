// A note's content out as a text, rich-text or picture file and on paper, and
// a file's text into it.
#include "OneNoteDatabase.h"
#include "notes/CBody.h"
#include "notes/CNote.h"
#include "notes/NoteCommands.h"
#include "notes/NoteOutput.h"
#include "notes/NotePrinter.h"
#include "platform/NullDesktop.h"
#include "platform/ScriptedMessages.h"
#include "platform/Services.h"
#include "richtext/CDib.h"
#include "richtext/RtfReader.h"
#include "storage/CNotesDatabase.h"
#include "storage/DatabaseTemplates.h"
#include "storage/RecordNames.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "support/UnusualFile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <optional>

using namespace zarpine;

namespace {

// Runs note commands end to end against a real database in a temporary folder. A test queues the
// answer to the next dialog with ChooseNext(), sends the command with Run(), and then looks at the
// file written, the body's text and the message boxes collected in boxes. The note holds
// references to the database and uses the installed desktop, so it is created last and destroyed
// first.
class NoteOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The desktop is replaced before the note exists, so that showing the note already goes to
        // the fake one. The earlier desktop is kept to be put back in TearDown().
        previousDesktop = Services::SetDesktop(&desktop);
        db = test::OneNoteDatabase(temp, nid);
        ASSERT_GT(nid, 0);
        // The body is stored before the note is built, because InitFromRecord() loads it from the
        // record. It mixes bold and plain text, two paragraphs, a character that Latin-1 has
        // (U+00E4) and one it lacks (U+20AC), so a save that loses formatting, line breaks or
        // encoding shows up.
        db->SetNoteBody(nid, "{\\rtf1\\ansi {\\b Bold} and plain \\u228? \\u8364?\\par second line}");
        note = std::make_unique<CNote>(*db, nid, TargetPointer{});
        note->InitFromRecord();
        note->ShowNote(true);
    }
    void TearDown() override {
        // The note goes first, while the database and the fake desktop it was shown on are still
        // there.
        note.reset();
        Services::SetDesktop(previousDesktop);
    }

    // The next file dialog is answered with the file name and the filter.
    void ChooseNext(const QString& name, const QString& filter) {
        // The step runs later, when the command opens its dialog, so name and filter are captured
        // by value. The cast to a reference throws if some other dialog appears. The filters the
        // dialog offered are copied to shownFilters for the test to compare.
        dialogs.script.push_back([this, name, filter](QDialog& shown) {
            auto& files = dynamic_cast<QFileDialog&>(shown);
            shownFilters = files.nameFilters();
            files.selectNameFilter(filter);
            files.selectFile(temp.File(name));
            return static_cast<int>(QDialog::Accepted);
        });
    }

    // The command has run to its end, dialog included, when this returns; the tests check files
    // and messages right after it.
    void Run(unsigned command) { SendMessage(note.get(), command); }

    CBody& Body() { return *note->Body(); }

    test::TempFolder temp;
    test::ScriptedDialogs dialogs;
    ScriptedMessages boxes;
    NullDesktop desktop;
    // Belongs to whoever installed it; it is held here just to be restored.
    IDesktop* previousDesktop = nullptr;
    std::unique_ptr<CNotesDatabase> db;
    int nid = 0;
    std::unique_ptr<CNote> note;
    QStringList shownFilters;
};

bool BoldAt(const QTextDocument& document, const QString& word) {
    // find() leaves the cursor at the end of the first match, and charFormat() reports the
    // character before the cursor, so the last letter of the word decides. A word that is not
    // found counts as not bold.
    const QTextCursor found = document.find(word);
    return !found.isNull() && found.charFormat().fontWeight() >= QFont::Bold;
}

} // namespace

// The comparison ignores case and keeps what was typed, so "note.TXT" gets nothing added. An
// extension of another type is not replaced: "note.rtf" with the text filter becomes
// "note.rtf.txt". The dot in the folder "a.b" must not pass for an extension of the file.
TEST(NoteOutputFiles, TheChosenFiltersExtensionIsAddedOnce) {
    const QString txt = NoteOutput::kTextFilters[0];
    const QString rtf = NoteOutput::kTextFilters[1];
    const struct {
        const char* typed;
        QString filter;
        const char* result;
    } cases[] = {
        {"/tmp/note", txt, "/tmp/note.txt"},
        {"/tmp/note.TXT", txt, "/tmp/note.TXT"},
        {"/tmp/note.rtf", txt, "/tmp/note.rtf.txt"},
        {"/tmp/a.b/note", rtf, "/tmp/a.b/note.rtf"},
        {"/tmp/note.Rtf", rtf, "/tmp/note.Rtf"},
        {"/tmp/shot", NoteOutput::kPictureFilters[0], "/tmp/shot.jpg"},
        {"/tmp/shot", NoteOutput::kPictureFilters[1], "/tmp/shot.bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoteOutput::WithExtension(QString::fromUtf8(c.typed), c.filter),
                  QString::fromUtf8(c.result))
            << c.typed;
}

TEST_F(NoteOutputTest, SavedTextAndRichTextReadBackAndImportAgain) {
    ChooseNext(QStringLiteral("note"), NoteOutput::kTextFilters[0]);
    Run(notecmd::kSaveNote);
    EXPECT_EQ(shownFilters, NoteOutput::kTextFilters);
    const QString shown = Body().toPlainText();
    // The file is decoded as UTF-8, so the euro sign survives a plain text save as well.
    EXPECT_EQ(QString::fromUtf8(test::TempFolder::Read(temp.File(QStringLiteral("note.txt")))), shown);

    ChooseNext(QStringLiteral("note.RTF"), NoteOutput::kTextFilters[1]);
    Run(notecmd::kSaveNote);
    const QByteArray rtf = test::TempFolder::Read(temp.File(QStringLiteral("note.RTF")));
    // The saved file is parsed into a separate document. Comparing with the body alone would not
    // show what actually reached the disk.
    QTextDocument read;
    ASSERT_TRUE(RtfReader::Read(rtf.toStdString(), read));
    EXPECT_EQ(read.toPlainText(), shown);
    EXPECT_TRUE(BoldAt(read, QStringLiteral("Bold")));
    // ".RTF" already counts as the filter's extension, so no second one may appear.
    EXPECT_FALSE(QFile::exists(temp.File(QStringLiteral("note.RTF.rtf"))));

    // Into an empty body: as rich text with its formatting, as text its source.
    Body().clear();
    ChooseNext(QStringLiteral("note.RTF"), NoteOutput::kTextFilters[1]);
    Run(notecmd::kImportFile);
    EXPECT_EQ(Body().toPlainText(), shown);
    EXPECT_TRUE(BoldAt(*Body().document(), QStringLiteral("Bold")));
    Body().clear();
    // It is the same file as in the import before; the chosen filter, not the file's extension,
    // decides how it is read.
    ChooseNext(QStringLiteral("note.RTF"), NoteOutput::kTextFilters[0]);
    Run(notecmd::kImportFile);
    EXPECT_TRUE(Body().toPlainText().startsWith(QStringLiteral("{\\rtf1")))
        << Body().toPlainText().toStdString();
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(NoteOutputTest, AFailedSaveLeavesTheOldFileWhole) {
    // The old content is longer than the four bytes the limit lets through, so writing straight
    // into the target would leave a visible stump.
    const QString old = temp.Write(QStringLiteral("kept.txt"), "the old text");
    {
        // The database is saved before the dialog; the text file is cut short.
        std::optional<test::FileSizeLimit> limit;
        ChooseNext(QStringLiteral("kept.txt"), NoteOutput::kTextFilters[0]);
        // The step queued by ChooseNext() is wrapped rather than replaced: its copy is captured
        // first, then runs after the limit is set. Setting the limit at this moment leaves the
        // database save unharmed and hits just the write that follows the dialog. limit is
        // captured by reference and ends with the enclosing block, so the checks below run without
        // it.
        dialogs.script.front() = [step = dialogs.script.front(), &limit](QDialog& shown) {
            limit.emplace(4);
            return step(shown);
        };
        Run(notecmd::kSaveNote);
    }
    EXPECT_EQ(test::TempFolder::Read(old), QByteArray("the old text"));
    // The failure is reported once, and the message names the full path.
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].startsWith(QStringLiteral("Can't write the file \"%1\".").arg(old)));
    // Nothing half-written stays beside it.
    const QStringList left =
        QDir(temp.Path()).entryList({QStringLiteral("kept*")}, QDir::Files | QDir::Hidden);
    // A temporary file named after the target, such as "kept.txt" with a suffix, would appear in
    // this list.
    EXPECT_EQ(left, QStringList{QStringLiteral("kept.txt")});
}

TEST_F(NoteOutputTest, ImportRefusesWhatIsNoTextAndKeepsTheBody) {
    const QString before = Body().toPlainText();
    // The size is given because the data contains zero bytes, at which a plain C string would end.
    // The literal is split because "E" is a hex digit and would otherwise be read into the \x7f
    // escape. The name ends in .txt, so the content has to give it away.
    temp.Write(QStringLiteral("program.txt"), QByteArray("\x7f"
                                                         "ELF\0\0\x01",
                                                         7));
    // Opening a pipe that nobody writes to can block, so a regression here may hang the test
    // instead of failing it.
    ASSERT_TRUE(test::MakeUnusual(test::Unusual::Pipe, temp.File(QStringLiteral("pipe.txt"))));
    ASSERT_TRUE(test::MakeUnusual(test::Unusual::Folder, temp.File(QStringLiteral("folder.txt"))));
    // One above the limit, the smallest size that has to be refused.
    ASSERT_TRUE(test::MakeUnusual(test::Unusual::Oversize, temp.File(QStringLiteral("huge.txt")), {},
                                  NoteOutput::kMaxImportSize + 1));
    // "missing.txt" is never created and covers the file that cannot be opened at all. Each name
    // must leave the body as it was and produce exactly one message, so the boxes are cleared on
    // each pass.
    for (const char* name : {"program.txt", "pipe.txt", "folder.txt", "huge.txt", "missing.txt"}) {
        boxes.Clear();
        ChooseNext(QString::fromLatin1(name), NoteOutput::kTextFilters[0]);
        Run(notecmd::kImportFile);
        EXPECT_EQ(Body().toPlainText(), before) << name;
        ASSERT_EQ(boxes.Texts().size(), 1) << name;
        EXPECT_TRUE(boxes.Texts()[0].startsWith(QStringLiteral("Can't import the file"))) << name;
    }
}

TEST(NoteOutputFiles, TextThatIsNotUtf8IsReadAsLatin1) {
    EXPECT_EQ(NoteOutput::DecodeText("caf\xc3\xa9"), QStringLiteral("caf\u00e9"));
    // A lone 0xE9 starts a three-byte sequence in UTF-8, and the text ends before the rest comes.
    // The bytes are therefore not valid UTF-8, and each is taken as a Latin-1 character.
    EXPECT_EQ(NoteOutput::DecodeText("caf\xe9"), QStringLiteral("caf\u00e9"));
}

TEST_F(NoteOutputTest, APictureHasTheWindowsSize) {
    // The filter index also picks the extension that is added to "shot" and the decoder used here.
    // Only the size is compared: JPEG is lossy, so pixels would not match exactly. A failed decode
    // gives an empty image and fails the same check.
    for (int filter = 0; filter < 2; ++filter) {
        ChooseNext(QStringLiteral("shot"), NoteOutput::kPictureFilters[filter]);
        Run(notecmd::kSaveAsPicture);
        const QString path = temp.File(filter == 0 ? QStringLiteral("shot.jpg") : QStringLiteral("shot.bmp"));
        const QByteArray bytes = test::TempFolder::Read(path);
        const QImage picture = filter == 0 ? CDib::DecodeJpeg(bytes) : CDib::DecodeBmp(bytes);
        EXPECT_EQ(picture.size(), note->frameGeometry().size()) << path.toStdString();
    }
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST(NotePrinterPages, PagesEndAfterWholeLinesAndAlwaysMoveOn) {
    QTextDocument document;
    // Without a margin the document's height is exactly its 40 lines, so dividing by 40 gives the
    // line height. The width of 400 keeps these short lines from wrapping.
    document.setDocumentMargin(0);
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("line %1").arg(i);
    document.setPlainText(lines.join(QLatin1Char('\n')));
    document.setTextWidth(400);
    const double lineHeight = document.size().height() / 40;
    // The first limit is for page one, which also has to hold the header, the second for the pages
    // after it. 5.5 lines hold 5 whole ones and 10.5 hold 10, so 35 lines are placed after four
    // pages and the fifth takes the last 5.
    const auto pages = NotePrinter::Paginate(document, lineHeight * 5.5, lineHeight * 10.5);
    ASSERT_EQ(pages.size(), 5u); // 5 + 10 + 10 + 10 + 5 lines
    EXPECT_EQ(pages.front().top, 0);
    // Each page starts where the one before ended: a gap would lose text, an overlap would print
    // it twice.
    for (std::size_t i = 1; i < pages.size(); ++i)
        EXPECT_EQ(pages[i].top, pages[i - 1].bottom);
    EXPECT_NEAR(pages[0].bottom, lineHeight * 5, 0.5);
    EXPECT_DOUBLE_EQ(pages.back().bottom, document.size().height());

    // A page lower than one line still takes some of it each time.
    const auto cut = NotePrinter::Paginate(document, lineHeight / 3, lineHeight / 3);
    // With room for a third of a line no whole line ever fits. A page that then took nothing would
    // keep the loop from ending, so each must have a positive height and the last must still reach
    // the document's end.
    EXPECT_EQ(cut.back().bottom, document.size().height());
    for (const auto& page : cut)
        EXPECT_GT(page.bottom, page.top);
}

// The header is four lines in fixed order. A priority other than 0, 1 or 2 is printed as it is
// stored, here "7".
TEST(NotePrinterPages, HeaderNamesTheNote) {
    EXPECT_EQ(NotePrinter::Header(QStringLiteral("guest"), QStringLiteral("01.02.2026"),
                                  NotePrinter::PriorityName("2"), QStringLiteral("Shopping")),
              QStringLiteral("user: guest\ncreated: 01.02.2026\npriority: High\ntitle: Shopping"));
    EXPECT_EQ(NotePrinter::PriorityName("0"), QStringLiteral("Low"));
    EXPECT_EQ(NotePrinter::PriorityName("1"), QStringLiteral("Normal"));
    EXPECT_EQ(NotePrinter::PriorityName("7"), QStringLiteral("7"));
}

TEST_F(NoteOutputTest, ALongNotePrintsItsHeaderOnlyOnTheFirstPage) {
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("line %1").arg(i);
    Body().setPlainText(lines.join(QLatin1Char('\n')));
    // The note is already open with another priority; the header must show what the record holds
    // when printing starts.
    db->SetNoteAttribute(nid, attr::note::kPriority, 1);
    const QString pdf = temp.File(QStringLiteral("printed.pdf"));
    // The printer is redirected to a PDF file inside the dialog, since the command creates the
    // printer itself. Accepting lets the print go on with these settings.
    dialogs.script.push_back([&pdf](QDialog& shown) {
        QPrinter* printer = dynamic_cast<QPrintDialog&>(shown).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return static_cast<int>(QDialog::Accepted);
    });
    Run(notecmd::kPrintNote);
    EXPECT_TRUE(boxes.Texts().isEmpty());

    // Extracts the text of a range of pages; the final "-" sends it to standard output. A last
    // page beyond the end, such as 99, stands for the rest of the document. The wait also fails if
    // the tool cannot be started.
    const auto text = [&pdf](int first, int last) {
        QProcess extract;
        extract.start(QStringLiteral("pdftotext"),
                      {QStringLiteral("-f"), QString::number(first), QStringLiteral("-l"),
                       QString::number(last), pdf, QStringLiteral("-")});
        EXPECT_TRUE(extract.waitForFinished(30000)) << "pdftotext (poppler-utils) is needed";
        return QString::fromUtf8(extract.readAllStandardOutput());
    };
    const QString first = text(1, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("user: guest"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("priority: Normal")));
    EXPECT_TRUE(first.contains(QStringLiteral("title: Shopping")));
    EXPECT_TRUE(first.contains(QStringLiteral("line 1\n")));
    const QString rest = text(2, 99);
    EXPECT_FALSE(rest.contains(QStringLiteral("user:")));
    EXPECT_TRUE(rest.contains(QStringLiteral("line 150")));
    // Every line once, none cut between two pages.
    const QString all = text(1, 99);
    for (int i = 1; i <= 150; ++i)
        EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("\\bline %1\\b").arg(i))), 1) << i;
}
