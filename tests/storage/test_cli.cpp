// Runs the installed maintenance command on files the engine wrote.
#include "platform/ScriptedMessages.h"
#include "storage/CNotesDatabase.h"
#include "storage/DatabaseTemplates.h"
#include "storage/FileCipher.h"
#include "storage/RecordNames.h"
#include "support/TempFolder.h"
#include "support/UnusualFile.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <string_view>

#include <sys/stat.h>

namespace zarpine {
namespace {

// The two output streams stay apart, so a test can require an error text on one and nothing on the
// other.
struct Result {
    int code = -1;
    QString out;
    QString err;
};

// Runs the program at ZARPINE_CLI_PATH and waits up to 30 seconds for it to end. Arguments go over
// as a list without a shell, so spaces in a path need no quoting.
Result RunCli(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(ZARPINE_CLI_PATH), args);
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Gives each test a notes file with two notes and an address book, both written by the engine. The
// command runs as a separate process and sees only what was saved to disk.
class CliTest : public ::testing::Test {
protected:
    CliTest() : db(folder.Path(), folder.File("sticker.dat")) {
        EXPECT_TRUE(db.LoadNotesText(DatabaseTemplates::DefaultNotesDatabase("1")));
        // The arguments are user, then group: this note belongs to guest in main, the next one to
        // admin in "password note".
        const int a = db.AddNote(2, 1);
        // The tab is deliberate: the notes listing separates its columns with tabs, so a raw one
        // in a title would split the row.
        db.SetNoteAttribute(a, attr::note::kTitle, "Shopping\tlist");
        const int b = db.AddNote(1, 2);
        db.SetNoteAttribute(b, attr::note::kIsDeleted, 1);
        EXPECT_TRUE(db.SaveNotesDatabase());
        EXPECT_TRUE(db.CreateDefaultAddressBook());
    }
    test::TempFolder folder;
    ScriptedMessages messages;
    CNotesDatabase db;
};

TEST_F(CliTest, ChecksAndListsAGoodDatabase) {
    const QString file = folder.File("sticker.dat");
    Result r = RunCli({"check", file});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("OK (notes database)"));
    r = RunCli({"check", folder.File("addrbook.dat")});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains("OK (address book)"));
    r = RunCli({"notes", file});
    EXPECT_EQ(r.code, 0);
    // The columns are note id, user, group, deleted flag and title. The tab in the first title
    // comes out as a space, and the second note, which has no title, still ends with its
    // separator.
    EXPECT_EQ(r.out, "1\tguest\tmain\t0\tShopping list\n2\tadmin\tpassword note\t1\t\n");
    r = RunCli({"decrypt", "--role", "database", file});
    EXPECT_EQ(r.code, 0);
    // The output must equal the text in memory exactly, so decrypt may add no line of its own to
    // it.
    EXPECT_EQ(r.out.toStdString(), db.NotesText());
}

TEST_F(CliTest, EncryptsWithTheChosenKey) {
    const QString plain = folder.Write("plain.txt", QByteArray::fromStdString(db.NotesText()));
    const QString out = folder.File("export.dat");
    Result r = RunCli({"encrypt", "--role", "exchange", plain, out});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(RunCli({"check", "--role", "exchange", out}).code, 0);
    // Without --role the command does not use the exchange key, so the file that passed just above
    // now fails.
    r = RunCli({"check", out});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Wrong dat file format."));
    EXPECT_TRUE(r.err.contains("another key"));
    // 64 hexadecimal digits make 32 bytes. The same string serves as key and as iv, since both
    // options accept that length.
    const QString key(64, QLatin1Char('a'));
    // The file from the first encryption is still there, so this also shows that an existing
    // regular file is replaced.
    ASSERT_EQ(RunCli({"encrypt", "--key", key, "--iv", key, plain, out}).code, 0);
    EXPECT_EQ(RunCli({"decrypt", "--key", key, "--iv", key, out}).out.toStdString(), db.NotesText());
}

TEST_F(CliTest, DecryptPrintsOnlyWhatTheKeyReallyOpened) {
    const QString notes = folder.File("sticker.dat");
    const QString key(64, QLatin1Char('a'));
    struct Case {
        QStringList args;
        int code;
        const char* err;
    } cases[] = {
        {{"decrypt", notes}, 0, ""},
        {{"decrypt", folder.File("addrbook.dat")}, 0, ""},
        {{"decrypt", "--role", "exchange", notes}, 1, "Wrong dat file format."},
        {{"decrypt", "--key", key, "--iv", key, notes}, 1, "another key"},
        {{"decrypt", folder.Write("garbage.dat", QByteArray(64, 'x'))}, 1, "Wrong dat file format."},
        {{"decrypt", folder.Write("empty.dat", QByteArray())}, 1, ""},
    };
    for (const Case& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.err))) << r.err.toStdString();
        // Standard output is empty exactly when the command fails, so text from a wrong key never
        // reaches whoever reads the output.
        EXPECT_EQ(r.out.isEmpty(), c.code != 0) << c.args.join(' ').toStdString();
    }
}

// Exit status 1 means that the file could not be used, 2 that the command line itself was wrong.
// In the rows with a bad role or a short key, "x" is not a file the test made, yet the status is
// 2: the options are judged before the file.
TEST_F(CliTest, BadFilesAndBadLinesFail) {
    struct Case {
        QStringList args;
        int code;
        const char* err;
    } cases[] = {
        {{"check", folder.Write("odd.dat", QByteArray(33, 'x'))}, 1, ""},
        {{"check", folder.File("missing.dat")}, 1, "no such file"},
        {{"notes", folder.Write("garbage.dat", QByteArray(64, 'x'))}, 1, "another key"},
        {{"check"}, 2, "needs one file"},
        {{"frobnicate", "x"}, 2, "unknown command"},
        {{"decrypt", "--role", "nope", "x"}, 2, "unknown key role"},
        {{"decrypt", "--key", "12", "--iv", "34", "x"}, 2, "64 hexadecimal digits"},
        {{"--help"}, 0, ""},
    };
    for (const Case& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.err))) << r.err.toStdString();
    }
}

// Every command reads only a regular file of a data file's size at most: a
// pipe, /dev/zero or a folder fails at once with exit status 1.
TEST_F(CliTest, InputsThatAreNotRegularFilesOrTooLargeFailAtOnce) {
    using test::Unusual;
    const QString good = folder.File("sticker.dat");
    struct Case {
        Unusual kind;
        const char* err; // what encrypt says; the others cannot decrypt it
    };
    const Case cases[] = {
        {Unusual::Pipe, "not a regular file"},
        {Unusual::Device, "not a regular file"},
        {Unusual::Folder, "not a regular file"},
        {Unusual::Oversize, "too large"},
    };
    // Numbers the files case1.dat to case4.dat, so no case meets the file of an earlier one.
    int n = 0;
    for (const Case& c : cases) {
        const QString path = folder.File(QStringLiteral("case%1.dat").arg(++n));
        // The oversized file lies 32 bytes above the limit. Should the setup fail, the test stops
        // here, as the runs below would prove nothing.
        ASSERT_TRUE(test::MakeUnusual(c.kind, path, good, FileCipher::kMaxDataFileBytes + 32));
        for (const char* command : {"check", "decrypt", "notes", "encrypt"}) {
            SCOPED_TRACE(std::string(command) + " " + test::NameOf(c.kind));
            QStringList args{command, path};
            // Comparing through string_view compares the characters; two const char pointers would
            // compare addresses. Only encrypt takes a second path, the output.
            if (std::string_view(command) == "encrypt")
                args << folder.File("out.dat");
            const Result r = RunCli(args);
            EXPECT_EQ(r.code, 1);
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
            const char* said = std::string_view(command) == "encrypt" ? c.err : "cannot be decrypted";
            EXPECT_TRUE(r.err.contains(QString::fromLatin1(said))) << r.err.toStdString();
        }
        // All cases share the name out.dat, so it has to be absent after each one for the next
        // check to mean anything.
        EXPECT_FALSE(QFileInfo::exists(folder.File("out.dat")));
    }
    // /dev/zero itself, as in "zarpine-cli check /dev/zero".
    const Result r = RunCli({"check", "/dev/zero"});
    // /dev/zero has no end, so a command that read it to the end before judging it would not
    // return.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("/dev/zero is not a regular file")) << r.err.toStdString();
}

// An output name that holds a link or a pipe is refused, and what it leads
// to is never written.
TEST_F(CliTest, AnOutputThatIsNotARegularFileIsRefused) {
    // The input is a good regular file, which leaves the output name as the only reason to refuse.
    const QString plain = folder.Write("plain.txt", QByteArray::fromStdString(db.NotesText()));
    const QString victim = folder.Write("victim.txt", "keep me");
    const QString link = folder.File("link.dat");
    ASSERT_TRUE(QFile::link(victim, link));
    const QString pipe = folder.File("pipe.dat");
    // Nothing reads from this pipe, so an ordinary open for writing would block; the command has
    // to look at the name before opening it.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& out : {link, pipe}) {
        const Result r = RunCli({"encrypt", plain, out});
        EXPECT_EQ(r.code, 1) << out.toStdString();
        EXPECT_TRUE(r.err.contains("not a regular file")) << r.err.toStdString();
    }
    EXPECT_EQ(test::TempFolder::Read(victim), "keep me");
    // The link must also survive as a link: replacing it with a new file would spare the victim
    // but still fail here.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    struct stat info {};
    // lstat describes the name itself without following a link, so this proves that the pipe was
    // not swapped for something else.
    ASSERT_EQ(lstat(QFile::encodeName(pipe).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

} // namespace
} // namespace zarpine
