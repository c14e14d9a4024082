// The engine of CNotesDatabase: loading, creating, saving, foreign databases.
#include "storage/CNotesDatabase.h"

#include "platform/DurableFile.h"
#include "platform/IRegistry.h"
#include "platform/PictureIds.h"
#include "platform/Services.h"
#include "platform/UserMessages.h"
#include "storage/DatabaseTemplates.h"
#include "storage/DatabaseText.h"
#include "storage/PasswordHash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace zarpine {

namespace {

const QString kErrorCaption = QStringLiteral("Error");

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Opening for writing without changing anything tells whether we may write it.
bool CanWrite(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}

} // namespace

CNotesDatabase::CNotesDatabase() = default;

CNotesDatabase::CNotesDatabase(const QString& folder, const QString& dbPath)
    : dataFolder(folder), notesDbPath(dbPath) {}

CNotesDatabase& CNotesDatabase::Instance() {
    static CNotesDatabase instance;
    return instance;
}

void CNotesDatabase::SetPaths(const QString& folder, const QString& dbPath) {
    std::lock_guard lock(settingsLock);
    dataFolder = folder;
    notesDbPath = dbPath;
}

QString CNotesDatabase::DataFolder() const {
    std::lock_guard lock(settingsLock);
    return dataFolder;
}

QString CNotesDatabase::NotesDbPath() const {
    std::lock_guard lock(settingsLock);
    return notesDbPath;
}

QString CNotesDatabase::SaveFilePath() const {
    return QDir(DataFolder()).filePath(QString::fromLatin1(kSaveFileName));
}

QString CNotesDatabase::AddressBookPath() const {
    return QDir(DataFolder()).filePath(QString::fromLatin1(kAddressBookFileName));
}

void CNotesDatabase::SetClock(std::function<std::int64_t()> newClock) {
    std::lock_guard lock(settingsLock);
    clock = std::move(newClock);
}

std::int64_t CNotesDatabase::Now() const {
    std::lock_guard lock(settingsLock);
    if (clock)
        return clock();
    // Times are kept as local wall-clock seconds counted as if they were UTC.
    const QDateTime now = QDateTime::currentDateTime();
    return now.toSecsSinceEpoch() + now.offsetFromUtc();
}

std::uint64_t CNotesDatabase::Edition() const {
    std::lock_guard lock(dataLock);
    return editionsCopied;
}

bool CNotesDatabase::SavedSince(std::uint64_t edition) const {
    return savedEdition.load() > edition;
}

void CNotesDatabase::SetPasswordWorkHook(std::function<void()> hook) {
    std::lock_guard lock(settingsLock);
    passwordWorkHook = std::move(hook);
}

std::function<void()> CNotesDatabase::PasswordWorkHook() const {
    std::lock_guard lock(settingsLock);
    return passwordWorkHook;
}

void CNotesDatabase::SetInitialAdminPassword(std::string password) {
    std::lock_guard lock(settingsLock);
    initialAdminPassword = std::move(password);
}

std::string CNotesDatabase::InitialAdminPassword() const {
    {
        std::lock_guard lock(settingsLock);
        if (initialAdminPassword)
            return *initialAdminPassword;
    }
    const std::optional<QString> setting = Services::Registry().ReadString(
        RegistryScope::Machine, kZarpineKey, QString::fromLatin1(kInitialAdminPasswordValue));
    if (setting && !setting->isEmpty())
        return setting->toStdString();
    return kDefaultInitialAdminPassword;
}

bool CNotesDatabase::Initialize() {
    // The locks are members; hashing needs its library set up once.
    PasswordHash::IsHash({});
    return true;
}

bool CNotesDatabase::IsLoaded() const {
    std::lock_guard lock(dataLock);
    return !mainData.properties.empty();
}

void CNotesDatabase::DropIndexes() {
    std::lock_guard lock(dataLock);
    for (NotesData* data : {&mainData, &foreignData}) {
        data->users.DropIndex();
        data->groups.DropIndex();
        data->notes.DropIndex();
    }
    addressGroups.DropIndex();
    addressUsers.DropIndex();
}

bool CNotesDatabase::NotesIndexed() const {
    std::lock_guard lock(dataLock);
    return mainData.notes.IsIndexed();
}

bool CNotesDatabase::SplitInto(std::string_view text, NotesData& data, bool defaultCreation) {
    DatabaseText::NotesSections sections;
    const std::string message = DatabaseText::SplitNotes(text, sections);
    if (!message.empty()) {
        if (defaultCreation && message == "Wrong dat file format.")
            UserMessages::SystemMessage(QStringLiteral("Error 0"), QStringLiteral("Wrong dat file format!"),
                                        SystemIcon::Error);
        else
            UserMessages::SystemMessage(kErrorCaption, Q(message), SystemIcon::Error);
        return false;
    }
    data.properties = std::move(sections.properties);
    data.users.Assign(sections.users);
    data.groups.Assign(sections.groups);
    data.notes.Assign(sections.notes);
    if (&data == &mainData) {
        bodyStamps.clear();
        loadedBodyStamp = NextBodyStamp();
    }
    return true;
}

bool CNotesDatabase::LoadNotesText(std::string_view text) {
    std::lock_guard lock(dataLock);
    return SplitInto(text, mainData, false);
}

bool CNotesDatabase::LoadForeignText(std::string_view text) {
    return SplitInto(text, foreignData, false);
}

std::string CNotesDatabase::NotesText() const {
    std::lock_guard lock(dataLock);
    std::string users;
    std::string groups;
    std::string notes;
    mainData.users.AppendTo(users);
    mainData.groups.AppendTo(groups);
    mainData.notes.AppendTo(notes);
    return DatabaseText::AssembleNotes(mainData.properties, users, groups, notes);
}

bool CNotesDatabase::LoadNotesDatabase(bool fromSaveFile) {
    const QString path = fromSaveFile ? SaveFilePath() : NotesDbPath();
    // Only a save file this program wrote is taken: a link planted there is not one.
    if (fromSaveFile && !DurableFile::IsRegularOrAbsent(path))
        return false;
    if (!QFileInfo::exists(path)) {
        if (fromSaveFile)
            return false;
        if (!UserMessages::AskYesNo(nullptr, QStringLiteral("Warning"), QStringLiteral("Missing dat file"),
                                    QStringLiteral("Dat file missed. Do you want to create it automaticly?"),
                                    picture::kQuestion))
            return false;
        return CreateDefaultNotesDatabase({});
    }
    bool movedInPlace = false;
    {
        std::lock_guard data(dataLock);
        std::string text;
        if (!ReadOwnDataFile(path, text))
            return false;
        if (!SplitInto(text, mainData, false))
            return false;
        if (fromSaveFile) {
            // The save file holds the only good copy: it replaces the main file
            // in one rename instead of being deleted before the rewrite.
            std::lock_guard save(saveLock);
            movedInPlace = DurableFile::Replace(path, NotesDbPath());
        }
    }
    if (movedInPlace)
        SaveNotesDatabase({});
    return true;
}

bool CNotesDatabase::CreateDefaultNotesDatabase(const QString& target) {
    const std::string adminPass = PasswordHash::StoredForm(InitialAdminPassword());
    const std::string text = DatabaseTemplates::DefaultNotesDatabase(adminPass);
    {
        std::lock_guard data(dataLock);
        if (!SplitInto(text, mainData, true))
            return false;
    }
    return SaveNotesDatabase(target);
}

bool CNotesDatabase::EncryptToFile(const QString& path, const std::string& text, KeyRole role) {
    // The caller holds the save lock.
    cipher.SelectRole(role);
    return cipher.EncryptTextToFile(path, text);
}

bool CNotesDatabase::SaveNotesDatabase(const QString& target, KeyRole role) {
    // A database that was never loaded would be written as an empty skeleton
    // over the user's file.
    if (!IsLoaded())
        return false;
    std::string text;
    std::uint64_t edition = 0;
    {
        std::lock_guard lock(dataLock);
        text = NotesText();
        edition = ++editionsCopied;
    }
    std::lock_guard save(saveLock);
    if (!target.isEmpty())
        return EncryptToFile(target, text, role);
    // The complete save file replaces "~tmp.dat" first, then the database:
    // after a crash "~tmp.dat" is absent or a whole save, never half a file.
    if (!DurableFile::IsRegularOrAbsent(NotesDbPath())) {
        FileCipher::ShowNotRegularFile(NotesDbPath());
        return false;
    }
    if (!EncryptToFile(SaveFilePath(), text, role) || !DurableFile::Replace(SaveFilePath(), NotesDbPath()))
        return false;
    // Saves may write in another order than they copied: the file holds this copy.
    savedEdition = edition;
    return true;
}

bool CNotesDatabase::ReadOwnDataFile(const QString& path, std::string& text) {
    if (!CanWrite(path)) {
        UserMessages::SystemMessage(kErrorCaption,
                                    QStringLiteral("You do not have access permissions to dat file. Please "
                                                   "contact your system administrator."),
                                    SystemIcon::Error);
        return false;
    }
    std::lock_guard save(saveLock);
    cipher.SelectRole(KeyRole::Database);
    // The program replaces these files whole by a rename: a link there is none of its own.
    return cipher.DecryptFileToText(path, text, FileReader::Links::Refuse);
}

std::vector<int> CNotesDatabase::OpenForeignDatabase(const QString& path, KeyRole role,
                                                     FileReader::Links links, std::int64_t maxBytes) {
    if (!QFileInfo::exists(path)) {
        UserMessages::SystemMessage(kErrorCaption, QStringLiteral("File not found!"), SystemIcon::Error);
        return {};
    }
    {
        // Never blocks on a pipe; what is not a regular file is refused by the decryption.
        const FileReader file(path, links);
        if (!file.IsOpen() && file.Error() != EISDIR && file.Error() != ELOOP) {
            UserMessages::SystemMessage(
                kErrorCaption,
                QStringLiteral("You do not have access permissions to dat file you want to "
                               "import. Please contact your system administrator."),
                SystemIcon::Error);
            return {};
        }
    }
    std::string text;
    {
        std::lock_guard save(saveLock);
        cipher.SelectRole(role);
        if (!cipher.DecryptFileToText(path, text, links, maxBytes))
            return {};
    }
    if (!SplitInto(text, foreignData, false))
        return {};
    return ListNotes(DbSource::Foreign);
}

// --- address book file ---------------------------------------------------------

bool CNotesDatabase::LoadAddressBookText(std::string_view text) {
    std::lock_guard lock(addressBookLock);
    DatabaseText::AddressBookSections sections;
    const std::string message = DatabaseText::SplitAddressBook(text, sections);
    if (!message.empty()) {
        UserMessages::SystemMessage(kErrorCaption, Q(message), SystemIcon::Error);
        return false;
    }
    addressGroups.Assign(sections.groups);
    addressUsers.Assign(sections.users);
    return true;
}

std::string CNotesDatabase::AddressBookText() const {
    std::lock_guard lock(addressBookLock);
    std::string groups;
    std::string users;
    addressGroups.AppendTo(groups);
    addressUsers.AppendTo(users);
    return DatabaseText::AssembleAddressBook(groups, users);
}

bool CNotesDatabase::LoadAddressBook() {
    const QString path = AddressBookPath();
    if (!QFileInfo::exists(path)) {
        if (!UserMessages::AskYesNo(nullptr, QStringLiteral("Warning"),
                                    QStringLiteral("Missing Address Book dat file"),
                                    QStringLiteral("Address Book dat file missed. Do you want to create it "
                                                   "automaticly?"),
                                    picture::kQuestion))
            return false;
        return CreateDefaultAddressBook({});
    }
    std::lock_guard lock(addressBookLock);
    std::string text;
    if (!ReadOwnDataFile(path, text))
        return false;
    return LoadAddressBookText(text);
}

bool CNotesDatabase::CreateDefaultAddressBook(const QString& target) {
    if (!LoadAddressBookText(DatabaseTemplates::DefaultAddressBook()))
        return false;
    return SaveAddressBook(target);
}

bool CNotesDatabase::SaveAddressBook(const QString& target) {
    std::lock_guard lock(addressBookLock);
    if (addressGroups.Empty())
        return false;
    const std::string text = AddressBookText();
    const QString path = target.isEmpty() ? AddressBookPath() : target;
    // Written through a new file renamed into place, so a failed save leaves the old book.
    std::lock_guard save(saveLock);
    return EncryptToFile(path, text, KeyRole::Database);
}

} // namespace zarpine
