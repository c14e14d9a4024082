/*
 * Carries out one parsed command: reads the input file whole, works on it in memory and reports
 * through two streams and an exit code. Three of the four commands share one path: choose the key
 * from the options, decrypt the file to text, then split it, print it or load it into a database.
 * Encrypting runs the other way, from a plain file to a data file. The handlers take their files
 * by index, so the options must have passed CliOptions::Parse, which matches the number of files
 * to the command.
 */
#include "CliCommands.h"

#include "platform/FileReader.h"
#include "storage/CNotesDatabase.h"
#include "storage/DatabaseText.h"
#include "storage/FileCipher.h"
#include "storage/RecordNames.h"

#include <QFile>

#include <string>
#include <string_view>

namespace zarpine::cli {

namespace {

constexpr const char* kKeyHint = "The file is damaged or was written with another key (see --role, --key).";

// An explicit key wins over the role. Testing keyHex alone is enough, because CliOptions::Parse
// accepts a key only together with an IV and refuses either of them beside --role.
FileCipher CipherFor(const CliOptions& options) {
    FileCipher cipher;
    if (!options.keyHex.empty())
        cipher.SetKeyTexts(options.keyHex, options.ivHex);
    else
        cipher.SelectRole(options.role);
    return cipher;
}

QString PathOf(const std::string& file) {
    return QFile::decodeName(QByteArray::fromStdString(file));
}

// On false the reason is already on err, so a caller just returns kExitFailed.
bool ReadText(const CliOptions& options, const std::string& file, std::string& text, std::ostream& err) {
    const QString path = PathOf(file);
    // Tested first so that a mistyped name is not reported as a file that cannot be decrypted.
    if (!QFile::exists(path)) {
        err << "zarpine-cli: " << file << ": no such file\n";
        return false;
    }
    FileCipher cipher = CipherFor(options);
    if (!cipher.DecryptFileToText(path, text)) {
        err << "zarpine-cli: " << file << ": cannot be decrypted\n";
        return false;
    }
    return true;
}

// What a decrypted text is, by its first element, as the program's own load
// tells: anything else means a wrong key or a damaged file.
enum class Kind { NotesDatabase, AddressBook, Unknown };

Kind KindOf(std::string_view text) {
    // substr stops at the end of the text, so a text shorter than the root simply compares
    // unequal. The root must stand at the very first character: a leading space already gives
    // Unknown.
    if (text.substr(0, DatabaseText::kNotesRoot.size()) == DatabaseText::kNotesRoot)
        return Kind::NotesDatabase;
    if (text.substr(0, DatabaseText::kAddressBookRoot.size()) == DatabaseText::kAddressBookRoot)
        return Kind::AddressBook;
    return Kind::Unknown;
}

// Values on one line: tabs and line breaks become spaces.
std::string OneLine(std::string value) {
    // Each character is replaced singly and the length stays the same, so "a\r\nb" comes out with
    // two spaces between a and b.
    for (char& c : value)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return value;
}

} // namespace

int CliCommands::Run(const CliOptions& options, std::ostream& out, std::ostream& err) {
    // Tested before the command, because Parse returns at once on --help and may leave the command
    // empty and the files unchecked.
    if (options.help) {
        out << CliOptions::Usage();
        return kExitOk;
    }
    if (options.command == "check")
        return Check(options, out, err);
    if (options.command == "decrypt")
        return Decrypt(options, out, err);
    if (options.command == "encrypt")
        return Encrypt(options, out, err);
    if (options.command == "notes")
        return Notes(options, out, err);
    // The names compared above have to match those in FilesOf in CliOptions.cpp; a command known
    // only there would end here with the usage text.
    err << CliOptions::Usage();
    return kExitUsage;
}

int CliCommands::Check(const CliOptions& options, std::ostream& out, std::ostream& err) {
    const std::string& file = options.files[0];
    std::string text;
    if (!ReadText(options, file, text, err))
        return kExitFailed;
    std::string message;
    std::string kind;
    // Everything but an address book takes the other branch, Unknown included, so it is SplitNotes
    // that judges a text with no known root.
    if (KindOf(text) == Kind::AddressBook) {
        DatabaseText::AddressBookSections sections;
        message = DatabaseText::SplitAddressBook(text, sections);
        kind = "address book";
    } else {
        DatabaseText::NotesSections sections;
        message = DatabaseText::SplitNotes(text, sections);
        kind = "notes database";
    }
    if (!message.empty()) {
        err << file << ": " << message << "\n";
        // The hint depends on the exact wording that DatabaseText returns; if the message is
        // changed there, it must be changed here too.
        if (message == "Wrong dat file format.")
            err << kKeyHint << "\n";
        return kExitFailed;
    }
    out << file << ": OK (" << kind << ")\n";
    return kExitOk;
}

int CliCommands::Decrypt(const CliOptions& options, std::ostream& out, std::ostream& err) {
    std::string text;
    if (!ReadText(options, options.files[0], text, err))
        return kExitFailed;
    // A decryption that went through may still have given a meaningless text, so the root is
    // checked before anything reaches standard output, which may be redirected into a file.
    if (KindOf(text) == Kind::Unknown) {
        err << options.files[0] << ": Wrong dat file format.\n" << kKeyHint << "\n";
        return kExitFailed;
    }
    out << text;
    return kExitOk;
}

int CliCommands::Encrypt(const CliOptions& options, std::ostream& out, std::ostream& err) {
    QByteArray bytes;
    // Only Read leaves the switch by break; the other outcomes return, so bytes is used only after
    // a complete read.
    switch (FileReader::ReadWholeFile(PathOf(options.files[0]), FileCipher::kMaxDataFileBytes, bytes)) {
    case FileReader::Whole::Read:
        break;
    case FileReader::Whole::NotRegular:
        err << "zarpine-cli: " << options.files[0] << ": not a regular file\n";
        return kExitFailed;
    case FileReader::Whole::TooLarge:
        err << "zarpine-cli: " << options.files[0] << ": too large for a data file\n";
        return kExitFailed;
    case FileReader::Whole::Failed:
        err << "zarpine-cli: " << options.files[0] << ": cannot be read\n";
        return kExitFailed;
    }
    // The length is passed explicitly so that NUL bytes survive into the string. Built from the
    // pointer alone, the text would end at the first NUL and the test below could never find one.
    const std::string text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (text.find('\0') != std::string::npos) {
        err << "zarpine-cli: " << options.files[0] << ": not a markup text (holds NUL bytes)\n";
        return kExitFailed;
    }
    // Written beside the target and renamed over it: a failure never leaves a
    // half-written data file, and a link or device named as the output is refused.
    FileCipher cipher = CipherFor(options);
    if (!cipher.EncryptTextToFile(PathOf(options.files[1]), text)) {
        err << "zarpine-cli: " << options.files[1] << ": cannot be written\n";
        return kExitFailed;
    }
    out << options.files[1] << ": written\n";
    return kExitOk;
}

int CliCommands::Notes(const CliOptions& options, std::ostream& out, std::ostream& err) {
    std::string text;
    if (!ReadText(options, options.files[0], text, err))
        return kExitFailed;
    CNotesDatabase db;
    // The text is loaded as the foreign source, so each read below has to name DbSource::Foreign.
    if (!db.LoadForeignText(text)) {
        err << kKeyHint << "\n";
        return kExitFailed;
    }
    // Foreign reads are quiet: a note of a deleted user shows "0" as its owner.
    for (int nid : db.ListAllNotes(DbSource::Foreign)) {
        const int uid = db.GetNoteAttributeInt(nid, attr::note::kUid, DbSource::Foreign);
        const int gid = db.GetNoteAttributeInt(nid, attr::note::kGid, DbSource::Foreign);
        // The note holds only the ids of its owner and group, so their names are looked up by uid
        // and gid. OneLine keeps a tab inside a title from adding a sixth column.
        out << nid << '\t' << OneLine(db.GetUserAttribute(uid, attr::user::kLogin, DbSource::Foreign)) << '\t'
            << OneLine(db.GetGroupAttribute(gid, attr::group::kGName, DbSource::Foreign)) << '\t'
            << OneLine(db.GetNoteAttribute(nid, attr::note::kIsDeleted, DbSource::Foreign)) << '\t'
            << OneLine(db.GetNoteAttribute(nid, attr::note::kTitle, DbSource::Foreign)) << '\n';
    }
    return kExitOk;
}

} // namespace zarpine::cli
