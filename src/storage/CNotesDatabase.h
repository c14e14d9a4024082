#pragma once

// CNotesDatabase: the program's notes database and address book, in memory.
//
// Usage (every call is safe from any thread; failures have already shown
// their message to the user through UserMessages when they return):
//
//   CNotesDatabase& db = CNotesDatabase::Instance();      // the program's one
//   db.SetPaths(dataFolder, notesDbPath);                 // computed by the shell
//   db.Initialize();
//   if (!db.LoadNotesDatabase() && !db.LoadNotesDatabase(true)) { ...recovery... }
//   int nid = db.AddNote(uid, gid);                       // -1: not created
//   db.SetNoteAttribute(nid, attr::note::kTitle, "Shopping");        // text, int or FontRecord
//   int x = db.GetNoteAttributeInt(nid, attr::note::kXPos);          // 0 when missing (message shown)
//   db.SetNoteBody(nid, rtf);
//   db.SaveNotesDatabase();                               // through "~tmp.dat"
//
// Readers of an opened foreign database (import, received notes) pass
// DbSource::Foreign; writers always act on the main database. A caller that
// needs several operations to be atomic holds DataLock() around them (it is
// re-entrant). Tests construct their own object with a temporary folder.
//
// Ids are given out as the highest present plus one; -1 means "not found" or
// "not created". Id lists come in file order.

#include "storage/FileCipher.h"
#include "storage/FontRecord.h"
#include "storage/KeyRoles.h"
#include "storage/RecordNames.h"
#include "storage/SectionText.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zarpine {

enum class DbSource { Main, Foreign };
// Where a new note comes from: a received one keeps that mark for good, and
// its attachments are not started without asking.
enum class NoteOrigin { Local, Received };

class CNotesDatabase {
public:
    // Filters of GetNoteAttachedFiles.
    static constexpr int kAllAttachments = 5;
    static constexpr int kFilesAndAddresses = 4; // types 0 and 3
    static constexpr int kAssociations = 99;     // types 1 and 6
    // Attachment types.
    static constexpr int kAttachedFile = 0;
    static constexpr int kAssociatedFile = 1;
    static constexpr int kWebAddress = 3;
    static constexpr int kAssociatedWindow = 6;

    static constexpr const char* kSaveFileName = "~tmp.dat";
    static constexpr const char* kAddressBookFileName = "addrbook.dat";
    // The built-in default of the initial administrator password, a setting of
    // the installation (value kInitialAdminPasswordValue under kZarpineKey).
    static constexpr const char* kDefaultInitialAdminPassword = "1";
    static constexpr const char* kInitialAdminPasswordValue = "Initial Admin Password";

    CNotesDatabase();
    CNotesDatabase(const QString& dataFolder, const QString& notesDbPath);
    CNotesDatabase(const CNotesDatabase&) = delete;
    CNotesDatabase& operator=(const CNotesDatabase&) = delete;

    // The program-wide object.
    static CNotesDatabase& Instance();

    void SetPaths(const QString& dataFolder, const QString& notesDbPath);
    QString DataFolder() const;
    QString NotesDbPath() const;
    QString SaveFilePath() const;
    QString AddressBookPath() const;
    // The clock of deletion times (seconds of local time since 1970); tests set a fixed one.
    void SetClock(std::function<std::int64_t()> clock);
    // Overrides the installation's initial administrator password (tests, first set-up tools).
    void SetInitialAdminPassword(std::string password);
    std::string InitialAdminPassword() const;
    // Runs on the calling thread before every password hash or check that is
    // done outside the data lock (tests pause or interleave there).
    void SetPasswordWorkHook(std::function<void()> hook);

    // --- engine -------------------------------------------------------------
    bool Initialize();
    bool LoadNotesDatabase(bool fromSaveFile = false);
    bool CreateDefaultNotesDatabase(const QString& target = {});
    // Empty target: the own file, through the save file. Every file is
    // written whole beside its target and renamed over it (DurableFile).
    bool SaveNotesDatabase(const QString& target = {}, KeyRole role = KeyRole::Database);
    // links and maxBytes: as FileCipher::DecryptFileToText reads the file.
    std::vector<int> OpenForeignDatabase(const QString& path, KeyRole role,
                                         FileReader::Links links = FileReader::Links::Follow,
                                         std::int64_t maxBytes = FileCipher::kMaxDataFileBytes);
    // Whether changes have reached the own file: Edition() taken after the
    // changes; SavedSince(edition) once a save made after it has been written.
    std::uint64_t Edition() const;
    bool SavedSince(std::uint64_t edition) const;

    // Text forms of the load and save, without files or the cipher: the
    // checks of a decrypted text (message shown, false on failure) and the
    // assembled text a save would write.
    bool LoadNotesText(std::string_view text);
    bool LoadForeignText(std::string_view text);
    std::string NotesText() const;
    bool LoadAddressBookText(std::string_view text);
    std::string AddressBookText() const;
    // Whether the main database has been loaded or created.
    bool IsLoaded() const;

    // --- address book file ----------------------------------------------------
    bool LoadAddressBook();
    bool CreateDefaultAddressBook(const QString& target = {});
    bool SaveAddressBook(const QString& target = {});
    std::string GetAddrBkGrAttribute(int gid, std::string_view name);
    void SetAddrBkGrAttribute(int gid, std::string_view name, std::string_view value);
    std::string GetAddrBkRecordAttribute(int uid, std::string_view name);
    int GetAddrBkRecordAttributeInt(int uid, std::string_view name);
    void SetAddrBkRecordAttribute(int uid, std::string_view name, std::string_view value);
    void SetAddrBkRecordAttribute(int uid, std::string_view name, int value);
    int AddAddrBkGr();
    int AddAddrBkRecord();
    void DeleteAddrBkGr(int gid);
    void DeleteAddrBkRecord(int uid);
    std::vector<int> ListAddrBkGroups();
    std::vector<int> ListAddrBkRecords(int gid);
    int CountAddrBkRecords(int gid);
    int FindAddrBkGrByName(std::string_view name);
    int GetDefaultAddrBkGr();

    // --- settings ---------------------------------------------------------------
    std::string GetProperty(std::string_view name);
    int GetPropertyInt(std::string_view name);
    std::uint32_t GetPropertyUnsigned(std::string_view name);
    FontRecord GetPropertyFont(std::string_view name);
    void SetProperty(std::string_view name, std::string_view value);
    void SetProperty(std::string_view name, int value);
    void SetProperty(std::string_view name, const FontRecord& font);
    // "Low", "Normal", "High" (and the show-notes texts); another stored
    // number leaves text unchanged.
    void GetSecurityText(std::string& text);
    void GetPriorityText(std::string& text);
    void GetShowNotesModeText(std::string& text);

    // --- users ------------------------------------------------------------------
    std::string GetUserAttribute(int uid, std::string_view name, DbSource db = DbSource::Main);
    int GetUserAttributeInt(int uid, std::string_view name, DbSource db = DbSource::Main);
    // Writing `pass` stores the password's hash; any write of a record whose
    // `pass` is still a plain value of an old database replaces it by its hash.
    void SetUserAttribute(int uid, std::string_view name, std::string_view value);
    void SetUserAttribute(int uid, std::string_view name, int value);
    int AddUser();
    void DeleteUser(int uid);
    int GetUserID(std::string_view login);
    int FindUserByLoginAndPass(std::string_view login, std::string_view password);
    std::vector<int> ListUsers();
    // priority 0..2 counts that priority only; any other number counts all.
    int CountUserNotes(int uid, int priority = -1);

    // --- groups -----------------------------------------------------------------
    std::string GetGroupAttribute(int gid, std::string_view name, DbSource db = DbSource::Main);
    void SetGroupAttribute(int gid, std::string_view name, std::string_view value);
    int AddGroup();
    void DeleteGroup(int gid);
    int FindGroupByName(std::string_view name);
    int GetDefaultGroup();
    std::vector<int> ListGroups();
    int CountGroupNotes(int gid);
    int CountGroupDeletedNotes(int gid);
    std::vector<int> ListGroupNotes(int gid);

    // --- notes ------------------------------------------------------------------
    std::string GetNoteAttribute(int nid, std::string_view name, DbSource db = DbSource::Main);
    // The text form that also tells whether the read succeeded (the failure's
    // "0" is a value a note may hold).
    std::string ReadNoteAttribute(int nid, std::string_view name, DbSource db, bool& ok);
    int GetNoteAttributeInt(int nid, std::string_view name, DbSource db = DbSource::Main);
    std::uint32_t GetNoteAttributeUnsigned(int nid, std::string_view name, DbSource db = DbSource::Main);
    FontRecord GetNoteAttributeFont(int nid, std::string_view name, DbSource db = DbSource::Main);
    void SetNoteAttribute(int nid, std::string_view name, std::string_view value);
    void SetNoteAttribute(int nid, std::string_view name, int value);
    void SetNoteAttribute(int nid, std::string_view name, const FontRecord& font);
    std::string GetNoteBody(int nid, DbSource db = DbSource::Main);
    void SetNoteBody(int nid, std::string_view body);
    // Changes whenever the main database's body of the note may have changed
    // (stored, the note added or removed, the database loaded) and never
    // repeats, across every database object of the process: what is made
    // from a body stays valid while its stamp does.
    std::uint64_t NoteBodyStamp(int nid) const;
    int AddNote(int uid, int gid, NoteOrigin origin = NoteOrigin::Local);
    // Whether the note came from another computer; quiet for the notes that
    // have no mark (every local one).
    bool IsNoteReceived(int nid);
    bool DeleteNote(int nid);
    // deleted 1 puts the note into the recycle bin (making room first), 0 takes it out.
    void MarkNoteDeleted(int nid, int deleted);
    std::vector<int> ListNotes(DbSource db = DbSource::Main);
    std::vector<int> ListDeletedNotes();
    // Every note, in the recycle bin or not, in file order.
    std::vector<int> ListAllNotes(DbSource db = DbSource::Main);

    // --- attachments ------------------------------------------------------------
    int AttachFileToNote(int nid, int type, std::string_view name);
    void DetachFileFromNote(int nid, int fid);
    std::vector<int> GetNoteAttachedFiles(int nid, int filter, DbSource db = DbSource::Main);
    std::string GetNoteAttachedFilename(int nid, int fid, DbSource db = DbSource::Main);
    int GetNoteAttachedFiletype(int nid, int fid, DbSource db = DbSource::Main);
    bool IsNoteAttached(int nid);

    // --- locks ------------------------------------------------------------------
    // Order: the data lock or the address book lock first, the save lock last.
    std::recursive_mutex& DataLock() { return dataLock; }
    std::recursive_mutex& AddressBookLock() { return addressBookLock; }
    std::recursive_mutex& SaveLock() { return saveLock; }

    // Keeps every section as one plain text (tests compare both forms).
    void DropIndexes();
    // Whether the main notes section is kept cut into indexed elements.
    bool NotesIndexed() const;

private:
    // The notes database or the address book file: the access check, then the
    // database key under the save lock. The caller holds its own lock first.
    bool ReadOwnDataFile(const QString& path, std::string& text);
    struct NotesData {
        std::string properties;
        SectionText users{"\r\n<users>", std::string(attr::element::kUser), std::string(attr::user::kUid)};
        SectionText groups{"\r\n<groups>", std::string(attr::element::kGroup),
                           std::string(attr::group::kGid)};
        SectionText notes{"\r\n<notes>", std::string(attr::element::kNote), std::string(attr::note::kNid)};
    };

    NotesData& Data(DbSource db) { return db == DbSource::Main ? mainData : foreignData; }
    bool SplitInto(std::string_view text, NotesData& data, bool defaultCreation);
    // Reads an attribute of an element: Markup's result.
    static int ReadElementAttribute(const SectionText& section, int id, std::string_view name,
                                    std::string& value);
    static int WriteElementAttribute(SectionText& section, int id, std::string_view name,
                                     std::string_view value);
    static void ShowError(std::string_view text, int number);
    static void ShowError(std::string_view text, std::string_view caption);
    std::string ReadUserAttribute(int uid, std::string_view name, DbSource db);
    void WriteUserAttribute(int uid, std::string_view name, std::string_view value);
    int CountNotes(const std::vector<std::string>& filters);
    std::vector<int> ListNotesWith(NotesData& data, const std::vector<std::string>& filters);
    bool EncryptToFile(const QString& path, const std::string& text, KeyRole role);
    std::int64_t Now() const;
    std::function<void()> PasswordWorkHook() const;
    // A new body stamp for the note (under the data lock).
    void TouchBody(int nid);
    static std::uint64_t NextBodyStamp();

    mutable std::recursive_mutex dataLock;
    mutable std::recursive_mutex saveLock;
    mutable std::recursive_mutex addressBookLock;
    mutable std::mutex settingsLock; // paths, clock, admin password, password hook

    QString dataFolder;
    QString notesDbPath;
    std::function<std::int64_t()> clock;
    std::optional<std::string> initialAdminPassword;
    std::function<void()> passwordWorkHook;
    std::uint64_t editionsCopied = 0; // under the data lock
    std::atomic<std::uint64_t> savedEdition{0};
    // Body stamps (under the data lock): notes whose body changed since the
    // last load, and the stamp of all others.
    std::unordered_map<int, std::uint64_t> bodyStamps;
    std::uint64_t loadedBodyStamp = NextBodyStamp();

    NotesData mainData;
    NotesData foreignData;
    SectionText addressGroups{"\r\n<groups>", std::string(attr::element::kGroup),
                              std::string(attr::group::kGid)};
    SectionText addressUsers{"\r\n<users>", std::string(attr::element::kUser),
                             std::string(attr::contact::kUid)};
    FileCipher cipher;
};

} // namespace zarpine
