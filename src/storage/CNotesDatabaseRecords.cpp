// The record operations of CNotesDatabase: settings, users, groups, notes and
// attachments. Each works on one section text with the markup primitives.
#include "storage/CNotesDatabase.h"

#include "platform/UserMessages.h"
#include "storage/DatabaseTemplates.h"
#include "storage/Markup.h"
#include "storage/PasswordHash.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"

#include <QString>

#include <algorithm>

namespace zarpine {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The length is passed along because a view need not end in a null character.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Locks the data lock for the main database only: foreign reads run on the main thread.
class MainLock {
public:
    // Starts unlocked and takes the mutex for the main database only. The unique_lock remembers
    // whether it owns the mutex, so the destructor releases nothing after a foreign read. The
    // mutex is recursive, which lets a method that already holds it call another one that locks
    // again.
    MainLock(std::recursive_mutex& mutex, DbSource db) : lock(mutex, std::defer_lock) {
        if (db == DbSource::Main)
            lock.lock();
    }

private:
    std::unique_lock<std::recursive_mutex> lock;
};

// Builds the attribute text that HasAll searches for, so that notes can be selected without
// parsing their attributes one by one.
std::string Filter(std::string_view name, int value) {
    return Markup::AttributeText(name, Markup::FormatInt(value));
}

// The filters are joined by "and". An empty list accepts every element, which is what ListAllNotes
// relies on.
bool HasAll(std::string_view element, const std::vector<std::string>& filters) {
    return std::all_of(filters.begin(), filters.end(),
                       [element](const std::string& f) { return element.find(f) != npos; });
}

// Compares as Unicode text through QString, so letters outside ASCII are matched without regard to
// case as well.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return Q(a).compare(Q(b), Qt::CaseInsensitive) == 0;
}

// Positions within the note's text: start is the first character of the file element and end is
// where its end line begins. The end line itself is not included, so code that removes the element
// has to add its length.
struct FileSpan {
    std::size_t start = 0;
    std::size_t end = 0;
};

// The file element with that fid inside a note's text: 0, or Markup's 1 (no
// element) or 2 (no end line).
int FindFile(std::string_view note, int fid, FileSpan& span) {
    return Markup::FindElement(note, attr::element::kFile, attr::file::kFid, fid, span.start, span.end);
}

} // namespace

void CNotesDatabase::ShowError(std::string_view text, int number) {
    UserMessages::SystemMessage(QStringLiteral("Error %1").arg(number), Q(text), SystemIcon::Error);
}

void CNotesDatabase::ShowError(std::string_view text, std::string_view caption) {
    UserMessages::SystemMessage(Q(caption), Q(text), SystemIcon::Error);
}

// Returns the code of the first step that fails: the element search or the attribute read. It
// shows no message and takes no lock. Callers hold the lock their section needs and decide whether
// the user hears of the failure.
int CNotesDatabase::ReadElementAttribute(const SectionText& section, int id, std::string_view name,
                                         std::string& value) {
    SectionText::Element element;
    const int found = section.Find(id, element);
    if (found != Markup::kOk)
        return found;
    return Markup::ReadAttributeValue(section.ElementText(element), name, value);
}

// Changes a copy of the element and puts it back only when the attribute was replaced, so a
// failure leaves the section as it was. The caller must hold the section's lock from the search to
// the replacement, as the found element describes the section at the moment of the search.
int CNotesDatabase::WriteElementAttribute(SectionText& section, int id, std::string_view name,
                                          std::string_view value) {
    SectionText::Element element;
    const int found = section.Find(id, element);
    if (found != Markup::kOk)
        return found;
    // ElementText gives a view into the section, so the text is copied before it is edited.
    std::string text(section.ElementText(element));
    const int result = Markup::ReplaceAttributeValue(text, name, value);
    if (result != Markup::kOk)
        return result;
    section.Replace(element, text);
    return Markup::kOk;
}

// --- settings ---------------------------------------------------------------------

std::string CNotesDatabase::GetProperty(std::string_view name) {
    // The settings are a single text without elements, so the attribute is searched for directly
    // and no id is needed.
    std::lock_guard lock(dataLock);
    std::string value;
    const int result = Markup::ReadAttributeValue(mainData.properties, name, value);
    if (result != Markup::kOk) {
        ShowError("Unable to get Properties Attributes", result);
        return "0";
    }
    return value;
}

int CNotesDatabase::GetPropertyInt(std::string_view name) {
    return Markup::ToInt(GetProperty(name));
}

std::uint32_t CNotesDatabase::GetPropertyUnsigned(std::string_view name) {
    return Markup::ToUnsigned(GetProperty(name));
}

// A setting that cannot be read reaches DecodeFont as the text "0". GetNoteAttributeFont differs:
// it returns the default font without decoding anything.
FontRecord CNotesDatabase::GetPropertyFont(std::string_view name) {
    return Markup::DecodeFont(GetProperty(name));
}

void CNotesDatabase::SetProperty(std::string_view name, std::string_view value) {
    std::lock_guard lock(dataLock);
    const int result = Markup::ReplaceAttributeValue(mainData.properties, name, value);
    if (result != Markup::kOk)
        ShowError("Unable to set Properties Attributes", result);
}

void CNotesDatabase::SetProperty(std::string_view name, int value) {
    SetProperty(name, std::string_view(Markup::FormatInt(value)));
}

void CNotesDatabase::SetProperty(std::string_view name, const FontRecord& font) {
    SetProperty(name, std::string_view(Markup::EncodeFont(font)));
}

// The stored number is the index into the names: 0 gives "Low" and 2 gives "High", while 7 fails
// the range check and keeps the caller's text. A failed read counts as 0 and therefore gives "Low"
// after its message.
void CNotesDatabase::GetSecurityText(std::string& text) {
    static const char* const names[] = {"Low", "Normal", "High"};
    const int v = GetPropertyInt(attr::prop::kSecurity);
    if (v >= 0 && v <= 2)
        text = names[v];
}

void CNotesDatabase::GetPriorityText(std::string& text) {
    // Name returns null for a number without a name, and a null pointer must not be assigned to a
    // std::string.
    if (const char* name = priority::Name(GetPropertyInt(attr::prop::kPriority)))
        text = name;
}

void CNotesDatabase::GetShowNotesModeText(std::string& text) {
    static const char* const names[] = {"Normal mode", "Show all Notes on Start Up",
                                        "Hide all Notes on Start Up"};
    const int v = GetPropertyInt(attr::prop::kShowNotesMode);
    // The range check guards the array: a stored number outside 0 to 2 would read past its three
    // entries.
    if (v >= 0 && v <= 2)
        text = names[v];
}

// --- users ------------------------------------------------------------------------

std::string CNotesDatabase::ReadUserAttribute(int uid, std::string_view name, DbSource db) {
    // Failures in the foreign database are silent: the caller gets "0" and no message. Only the
    // main database reports them.
    MainLock lock(dataLock, db);
    std::string value;
    const int result = ReadElementAttribute(Data(db).users, uid, name, value);
    if (result != Markup::kOk) {
        if (db == DbSource::Main)
            ShowError("Unable to get User Attributes", result);
        return "0";
    }
    return value;
}

std::string CNotesDatabase::GetUserAttribute(int uid, std::string_view name, DbSource db) {
    return ReadUserAttribute(uid, name, db);
}

int CNotesDatabase::GetUserAttributeInt(int uid, std::string_view name, DbSource db) {
    return Markup::ToInt(ReadUserAttribute(uid, name, db));
}

// Works in up to two rounds. The first stores the requested value, hashed beforehand if it is a
// password. The second runs only if another attribute was written and the record still holds a
// plain password. It hashes that password with the lock released, then takes the lock again to
// store the hash.
void CNotesDatabase::WriteUserAttribute(int uid, std::string_view name, std::string_view value) {
    // Hashing takes a noticeable time, so it never runs under the data lock.
    std::string stored(value);
    if (name == attr::user::kPass) {
        stored = PasswordHash::StoredForm(value);
        // An empty result for a password that is not empty means that hashing failed. The write is
        // given up, so the old password stays. An empty password passes this test and is stored as
        // whatever StoredForm returned for it.
        if (stored.empty() && !value.empty()) {
            ShowError("Unable to set User Attributes", "Error");
            return;
        }
    }
    std::string plain;
    {
        std::lock_guard lock(dataLock);
        const int result = WriteElementAttribute(mainData.users, uid, name, stored);
        if (result != Markup::kOk) {
            ShowError("Unable to set User Attributes", result);
            return;
        }
        // The order of these tests matters: the third one reads the password into plain for the
        // tests after it. Nothing is left to do if the password itself was just written, cannot be
        // read, is empty or is already a hash.
        if (name == attr::user::kPass ||
            ReadElementAttribute(mainData.users, uid, attr::user::kPass, plain) != Markup::kOk ||
            plain.empty() || PasswordHash::IsHash(plain))
            return;
    }
    // A plain password of an old database is replaced by its hash at the
    // record's next write, unless the record changed its password meanwhile.
    if (const std::function<void()> hook = PasswordWorkHook())
        hook();
    const std::string hash = PasswordHash::StoredForm(plain);
    // If hashing fails here, the plain value stays and the next write of the record tries again.
    // The attribute the caller asked for has already been stored.
    if (hash.empty())
        return;
    std::lock_guard lock(dataLock);
    std::string current;
    // The lock was free during hashing, so the record is read again. If another thread stored a
    // new password meanwhile, current no longer equals plain and the outdated hash is dropped. If
    // the user was deleted, the read fails and nothing is written.
    if (ReadElementAttribute(mainData.users, uid, attr::user::kPass, current) == Markup::kOk &&
        current == plain)
        WriteElementAttribute(mainData.users, uid, attr::user::kPass, hash);
}

void CNotesDatabase::SetUserAttribute(int uid, std::string_view name, std::string_view value) {
    WriteUserAttribute(uid, name, value);
}

void CNotesDatabase::SetUserAttribute(int uid, std::string_view name, int value) {
    WriteUserAttribute(uid, name, Markup::FormatInt(value));
}

int CNotesDatabase::AddUser() {
    // The lock covers both NextId and Append, otherwise two threads could be given the same uid.
    std::lock_guard lock(dataLock);
    // Nothing is added to a database that was never loaded: a save would write a broken file.
    if (mainData.properties.empty())
        return -1;
    const int uid = mainData.users.NextId(2);
    mainData.users.Append("\r\n" + DatabaseTemplates::NewUser(uid));
    return uid;
}

// Erases the user element only. Notes that carry this uid stay in the database with it. The
// numbers in the messages are 2 for a missing element and 1 for a missing end line.
void CNotesDatabase::DeleteUser(int uid) {
    std::lock_guard lock(dataLock);
    SectionText::Element element;
    const int found = mainData.users.Find(uid, element);
    if (found == Markup::kNoElement) {
        ShowError("DeleteUser", 2);
        return;
    }
    if (found == Markup::kNoElementEnd) {
        ShowError("DeleteUser", 1);
        return;
    }
    mainData.users.Erase(element);
}

// Walks all users with this exact login and keeps the last one's uid. With two users "ann", uid 2
// and then uid 5, the result is 5. A matching user whose uid cannot be read ends the walk and
// makes the result -1, even if an earlier match was found. Users without a readable login are
// skipped.
int CNotesDatabase::GetUserID(std::string_view login) {
    std::lock_guard lock(dataLock);
    int uid = -1;
    bool failed = false;
    mainData.users.ForEach([&](std::string_view user) {
        std::string value;
        if (Markup::ReadAttributeValue(user, attr::user::kLogin, value) != Markup::kOk || value != login)
            return true;
        std::string id;
        const int result = Markup::ReadAttributeValue(user, attr::user::kUid, id);
        if (result == Markup::kNoAttribute) {
            ShowError("GetUserID\nUnable to get /sticker/users/user/@uid value", "Error");
            failed = true;
            return false;
        }
        if (result == Markup::kNoCloser) {
            ShowError("GetUserID\nUnable to get /sticker/users/user/@uid end", "Error");
            failed = true;
            return false;
        }
        uid = Markup::ToInt(id);
        // Returning true continues the walk, so a later user with the same login replaces this
        // uid.
        return true;
    });
    return failed ? -1 : uid;
}

// Several users may share a login: each one's password is tried in file order and the first match
// decides. The uid reflects the moment of copying, so the user may have been changed or deleted by
// the time it is returned.
int CNotesDatabase::FindUserByLoginAndPass(std::string_view login, std::string_view password) {
    // The stored values are copied under the data lock and checked without it:
    // a hash check takes a noticeable time, and any peer can ask for one with
    // a wrong password as often as it likes.
    struct Candidate {
        int uid;
        std::string pass;
    };
    std::vector<Candidate> candidates;
    {
        std::lock_guard lock(dataLock);
        mainData.users.ForEach([&](std::string_view user) {
            std::string value;
            if (Markup::ReadAttributeValue(user, attr::user::kLogin, value) != Markup::kOk || value != login)
                return true;
            std::string pass;
            // A user whose password attribute cannot be read never becomes a candidate and so
            // cannot be matched.
            if (Markup::ReadAttributeValue(user, attr::user::kPass, pass) == Markup::kOk)
                candidates.push_back(
                    {Markup::ToInt(Markup::ListedId(user, attr::user::kUid)), std::move(pass)});
            return true;
        });
    }
    // The hook is fetched once, so replacing it during the loop has no effect on this call. It
    // runs before each check.
    const std::function<void()> hook = PasswordWorkHook();
    for (const Candidate& candidate : candidates) {
        if (hook)
            hook();
        if (PasswordHash::Matches(candidate.pass, password))
            return candidate.uid;
    }
    return -1;
}

std::vector<int> CNotesDatabase::ListUsers() {
    std::lock_guard lock(dataLock);
    std::vector<int> ids;
    mainData.users.ForEach([&](std::string_view user) {
        ids.push_back(Markup::ToInt(Markup::ListedId(user, attr::user::kUid)));
        return true;
    });
    return ids;
}

// Counts the notes whose text contains every filter. CountUserNotes, CountGroupNotes and
// CountGroupDeletedNotes differ only in the filters they pass.
int CNotesDatabase::CountNotes(const std::vector<std::string>& filters) {
    std::lock_guard lock(dataLock);
    int count = 0;
    mainData.notes.ForEach([&](std::string_view note) {
        if (HasAll(note, filters))
            ++count;
        return true;
    });
    return count;
}

// Notes in the recycle bin are left out. CountUserNotes(3, 1) uses three filters: owner 3, not
// deleted, priority 1. With the default -1, or with 5, the priority filter is missing and the
// first two decide.
int CNotesDatabase::CountUserNotes(int uid, int priority) {
    std::vector<std::string> filters = {Filter(attr::note::kUid, uid), Filter(attr::note::kIsDeleted, 0)};
    if (priority >= 0 && priority <= 2)
        filters.push_back(Filter(attr::note::kPriority, priority));
    return CountNotes(filters);
}

// --- groups -----------------------------------------------------------------------

std::string CNotesDatabase::GetGroupAttribute(int gid, std::string_view name, DbSource db) {
    // As with users, a failed foreign read gives "0" without a message.
    MainLock lock(dataLock, db);
    std::string value;
    const int result = ReadElementAttribute(Data(db).groups, gid, name, value);
    if (result != Markup::kOk) {
        if (db == DbSource::Main)
            ShowError("Unable to get Group Attributes", result);
        return "0";
    }
    return value;
}

void CNotesDatabase::SetGroupAttribute(int gid, std::string_view name, std::string_view value) {
    std::lock_guard lock(dataLock);
    const int result = WriteElementAttribute(mainData.groups, gid, name, value);
    if (result != Markup::kOk)
        ShowError("Unable to set Group Attributes", result);
}

int CNotesDatabase::AddGroup() {
    // Held from choosing the id to appending the element, so that no other thread can take the
    // same gid in between.
    std::lock_guard lock(dataLock);
    // Nothing is added to a database that was never loaded: a save would write a broken file.
    if (mainData.properties.empty())
        return -1;
    const int gid = mainData.groups.NextId(2);
    mainData.groups.Append("\r\n" + DatabaseTemplates::NewGroup(gid));
    return gid;
}

// The group's notes are not touched: they keep the gid and still count in CountGroupNotes. A
// caller that wants them moved or removed has to do so itself.
void CNotesDatabase::DeleteGroup(int gid) {
    std::lock_guard lock(dataLock);
    SectionText::Element element;
    const int found = mainData.groups.Find(gid, element);
    if (found != Markup::kOk) {
        ShowError("DeleteGroup", found == Markup::kNoElement ? 2 : 1);
        return;
    }
    mainData.groups.Erase(element);
}

// The comparison is exact, including case. The walk stops at the first match, whereas
// FindAddrBkGrByName returns the last.
int CNotesDatabase::FindGroupByName(std::string_view name) {
    std::lock_guard lock(dataLock);
    int gid = -1;
    mainData.groups.ForEach([&](std::string_view group) {
        std::string value;
        if (Markup::ReadAttributeValue(group, attr::group::kGName, value) == Markup::kOk && value == name) {
            gid = Markup::ToInt(Markup::ListedId(group, attr::group::kGid));
            return false;
        }
        return true;
    });
    return gid;
}

// Returns the first group that carries the default mark, or -1 if there is none. The address
// book's counterpart falls back to group 1 instead, so callers here must be ready for -1.
int CNotesDatabase::GetDefaultGroup() {
    std::lock_guard lock(dataLock);
    int gid = -1;
    mainData.groups.ForEach([&](std::string_view group) {
        std::string value;
        if (Markup::ReadAttributeValue(group, attr::group::kGDef, value) == Markup::kOk &&
            value == gdef::kDefault) {
            gid = Markup::ToInt(Markup::ListedId(group, attr::group::kGid));
            return false;
        }
        return true;
    });
    return gid;
}

std::vector<int> CNotesDatabase::ListGroups() {
    std::lock_guard lock(dataLock);
    std::vector<int> ids;
    mainData.groups.ForEach([&](std::string_view group) {
        ids.push_back(Markup::ToInt(Markup::ListedId(group, attr::group::kGid)));
        return true;
    });
    return ids;
}

int CNotesDatabase::CountGroupNotes(int gid) {
    return CountNotes({Filter(attr::note::kGid, gid), Filter(attr::note::kIsDeleted, 0)});
}

int CNotesDatabase::CountGroupDeletedNotes(int gid) {
    return CountNotes({Filter(attr::note::kGid, gid), Filter(attr::note::kIsDeleted, 1)});
}

std::vector<int> CNotesDatabase::ListGroupNotes(int gid) {
    // ListNotesWith takes no lock of its own, because it also serves the foreign database. Each
    // caller locks first.
    std::lock_guard lock(dataLock);
    return ListNotesWith(mainData, {Filter(attr::note::kGid, gid), Filter(attr::note::kIsDeleted, 0)});
}

// --- notes ------------------------------------------------------------------------

std::vector<int> CNotesDatabase::ListNotesWith(NotesData& data, const std::vector<std::string>& filters) {
    std::vector<int> ids;
    data.notes.ForEach([&](std::string_view note) {
        if (HasAll(note, filters))
            ids.push_back(Markup::ToInt(Markup::ListedId(note, attr::note::kNid)));
        return true;
    });
    return ids;
}

// The base of the typed note getters. It sets ok on both outcomes, so a caller can tell a stored
// "0" from the "0" of a failure. A failed foreign read shows no message, and ok is then the only
// sign of it.
std::string CNotesDatabase::ReadNoteAttribute(int nid, std::string_view name, DbSource db, bool& ok) {
    MainLock lock(dataLock, db);
    std::string value;
    const int result = ReadElementAttribute(Data(db).notes, nid, name, value);
    ok = result == Markup::kOk;
    if (!ok) {
        if (db == DbSource::Main)
            ShowError("Unable to get Note Attributes", result);
        return "0";
    }
    return value;
}

std::string CNotesDatabase::GetNoteAttribute(int nid, std::string_view name, DbSource db) {
    bool ok = false;
    return ReadNoteAttribute(nid, name, db, ok);
}

int CNotesDatabase::GetNoteAttributeInt(int nid, std::string_view name, DbSource db) {
    bool ok = false;
    return Markup::ToInt(ReadNoteAttribute(nid, name, db, ok));
}

std::uint32_t CNotesDatabase::GetNoteAttributeUnsigned(int nid, std::string_view name, DbSource db) {
    bool ok = false;
    return Markup::ToUnsigned(ReadNoteAttribute(nid, name, db, ok));
}

// Checks ok rather than the text, so that the failure's "0" is never decoded as a font.
FontRecord CNotesDatabase::GetNoteAttributeFont(int nid, std::string_view name, DbSource db) {
    bool ok = false;
    const std::string value = ReadNoteAttribute(nid, name, db, ok);
    return ok ? Markup::DecodeFont(value) : FontRecord::Default();
}

// Writing the id attribute renames the note: after nid 4 is set to 9, later calls find it only as
// 9. The stamps of 4 and 9 are then both renewed, in case something made from a body is still kept
// under either id. Other attributes leave the stamps alone.
void CNotesDatabase::SetNoteAttribute(int nid, std::string_view name, std::string_view value) {
    std::lock_guard lock(dataLock);
    const int result = WriteElementAttribute(mainData.notes, nid, name, value);
    if (result != Markup::kOk) {
        ShowError("Unable to set Note Attributes", result);
    } else if (name == attr::note::kNid) {
        // The body moves to another id: neither id keeps its stamp.
        TouchBody(nid);
        TouchBody(Markup::ToInt(value));
    }
}

void CNotesDatabase::SetNoteAttribute(int nid, std::string_view name, int value) {
    SetNoteAttribute(nid, name, std::string_view(Markup::FormatInt(value)));
}

void CNotesDatabase::SetNoteAttribute(int nid, std::string_view name, const FontRecord& font) {
    SetNoteAttribute(nid, name, std::string_view(Markup::EncodeFont(font)));
}

// One result variable carries the code of the search or of the body read, so a single message
// covers both. The empty text returned on failure looks the same as that of a note with an empty
// body.
std::string CNotesDatabase::GetNoteBody(int nid, DbSource db) {
    MainLock lock(dataLock, db);
    const SectionText& notes = Data(db).notes;
    SectionText::Element element;
    int result = notes.Find(nid, element);
    std::string body;
    if (result == Markup::kOk)
        result = Markup::ReadBody(notes.ElementText(element), body);
    if (result != Markup::kOk) {
        // The body read reports its errors on the foreign database too.
        ShowError("Unable to get Note Body", result);
        return {};
    }
    return body;
}

// Edits a copy of the note and puts it back only on success. The stamp is renewed under the same
// lock as the replacement, so a thread holding DataLock() sees body and stamp change together.
void CNotesDatabase::SetNoteBody(int nid, std::string_view body) {
    std::lock_guard lock(dataLock);
    SectionText::Element element;
    int result = mainData.notes.Find(nid, element);
    if (result == Markup::kOk) {
        std::string text(mainData.notes.ElementText(element));
        result = Markup::ReplaceBody(text, body);
        if (result == Markup::kOk) {
            mainData.notes.Replace(element, text);
            TouchBody(nid);
        }
    }
    if (result != Markup::kOk)
        ShowError("Unable to set Note Body", result);
}

std::uint64_t CNotesDatabase::NextBodyStamp() {
    // One counter serves all database objects. It is atomic because each object has its own data
    // lock, which cannot order calls made through different objects. The first stamp is 1, so 0 is
    // never given out.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

void CNotesDatabase::TouchBody(int nid) {
    bodyStamps[nid] = NextBodyStamp();
}

// An id without an entry of its own gets the stamp shared by all notes unchanged since the load.
// This holds for ids that do not exist too, so a stamp does not prove that the note is there.
std::uint64_t CNotesDatabase::NoteBodyStamp(int nid) const {
    std::lock_guard lock(dataLock);
    const auto found = bodyStamps.find(nid);
    return found == bodyStamps.end() ? loadedBodyStamp : found->second;
}

int CNotesDatabase::AddNote(int uid, int gid, NoteOrigin origin) {
    std::lock_guard lock(dataLock);
    // Nothing is added to a database that was never loaded: a save would write a broken file.
    if (mainData.properties.empty())
        return -1;
    const int nid = mainData.notes.NextId(1);
    // The template reads the settings it needs through GetProperty, which locks the data lock
    // again. This works only because the mutex is recursive.
    const std::string element = DatabaseTemplates::NewNote(
        nid, uid, gid, [this](std::string_view property) { return GetProperty(property); },
        origin == NoteOrigin::Received);
    mainData.notes.Append("\r\n" + element);
    // The id may have been given before, to a note since removed.
    TouchBody(nid);
    return nid;
}

// Reads the mark directly instead of through GetNoteAttributeInt, which would show a message for
// each note without one. A note that does not exist also gives false.
bool CNotesDatabase::IsNoteReceived(int nid) {
    std::lock_guard lock(dataLock);
    std::string value;
    return ReadElementAttribute(mainData.notes, nid, attr::note::kIsReceived, value) == Markup::kOk &&
           Markup::ToInt(value) != 0;
}

// Removes the note for good, without passing through the recycle bin. MarkNoteDeleted uses it to
// make room there.
bool CNotesDatabase::DeleteNote(int nid) {
    std::lock_guard lock(dataLock);
    SectionText::Element element;
    const int found = mainData.notes.Find(nid, element);
    if (found != Markup::kOk) {
        ShowError("DeleteNote", found == Markup::kNoElement ? 2 : 1);
        return false;
    }
    mainData.notes.Erase(element);
    // The removed id gets a new stamp instead of losing its entry. Without one it would fall back
    // to the load stamp, and something made from the body at load time would seem valid again.
    TouchBody(nid);
    return true;
}

// Before a note enters the bin, the oldest entries are deleted for good until fewer than the
// capacity remain. With a capacity of 10 and 12 notes in the bin, the rounds count 12, 11 and 10
// and delete one note each. The next counts 9 and stops, and the new note makes 10. Taking a note
// out skips all this.
void CNotesDatabase::MarkNoteDeleted(int nid, int deleted) {
    std::lock_guard lock(dataLock);
    if (deleted == 1) {
        const int capacity = GetPropertyInt(attr::prop::kDeleteMax);
        const std::string inBin = Filter(attr::note::kIsDeleted, 1);
        while (true) {
            int count = 0;
            bool found = false;
            std::uint32_t oldestTime = 0;
            int oldest = 0;
            // This walk only picks the oldest note. The deletion waits until it has ended, because
            // erasing would change the section being walked.
            mainData.notes.ForEach([&](std::string_view note) {
                if (note.find(inBin) == npos)
                    return true;
                ++count;
                std::string value;
                Markup::ReadAttributeValue(note, attr::note::kDeleteTime, value);
                const std::uint32_t time = Markup::ToUnsigned(value);
                // The comparison is strict, so of several notes with the same time the first in
                // the file is removed.
                if (!found || time < oldestTime) {
                    found = true;
                    oldestTime = time;
                    oldest = Markup::ToInt(Markup::ListedId(note, attr::note::kNid));
                }
                return true;
            });
            // The test for found ends the loop once the bin is empty. With a capacity of 0 the
            // count alone would never do so.
            if (!found || count < capacity)
                break;
            // A bin entry that cannot be removed would keep the loop going forever.
            if (!DeleteNote(oldest))
                break;
        }
    }
    // The time is written in both directions, so a note taken out of the bin carries the time of
    // its return. Both writes happen under the lock taken above, so no other thread sees the note
    // marked without its new time.
    SetNoteAttribute(nid, attr::note::kDeleteTime, static_cast<int>(Now()));
    SetNoteAttribute(nid, attr::note::kIsDeleted, deleted);
}

std::vector<int> CNotesDatabase::ListNotes(DbSource db) {
    MainLock lock(dataLock, db);
    return ListNotesWith(Data(db), {Filter(attr::note::kIsDeleted, 0)});
}

std::vector<int> CNotesDatabase::ListDeletedNotes() {
    std::lock_guard lock(dataLock);
    return ListNotesWith(mainData, {Filter(attr::note::kIsDeleted, 1)});
}

std::vector<int> CNotesDatabase::ListAllNotes(DbSource db) {
    MainLock lock(dataLock, db);
    // No filters means that every note is accepted, deleted or not.
    return ListNotesWith(Data(db), {});
}

// --- attachments --------------------------------------------------------------------

int CNotesDatabase::AttachFileToNote(int nid, int type, std::string_view name) {
    // Adds a file element at the end of a copy of the note's text and returns its fid. A file of
    // the same type and name, ignoring case, gives -1 without a message; the same name under
    // another type is accepted. Failures also give -1, but with a message, and leave the note
    // unchanged.
    std::lock_guard lock(dataLock);
    SectionText::Element element;
    const int found = mainData.notes.Find(nid, element);
    if (found != Markup::kOk) {
        ShowError("AttachFileToNote", found == Markup::kNoElement ? 2 : 1);
        return -1;
    }
    std::string note(mainData.notes.ElementText(element));
    bool any = false;
    std::uint32_t highest = 0;
    for (const Markup::Span& span : Markup::ScanElements(note, attr::element::kFile)) {
        const std::string_view file = std::string_view(note).substr(span.start, span.end - span.start);
        std::string fileName;
        std::string fileType;
        Markup::ReadAttributeValue(file, attr::file::kName, fileName);
        Markup::ReadAttributeValue(file, attr::file::kType, fileType);
        if (Markup::ToInt(fileType) == type && SameIgnoringCase(fileName, name))
            return -1;
        std::string fid;
        // Without a readable fid the highest one is unknown, and a new id could collide with it,
        // so the whole operation is given up.
        if (Markup::ReadAttributeValue(file, attr::file::kFid, fid) != Markup::kOk) {
            ShowError("AttachFileToNote\nUnable to get /sticker/notes/note/file/@fid value", "Error");
            return -1;
        }
        const std::uint32_t v = Markup::ToUnsigned(fid);
        // The first fid is taken as it is and later ones only raise the value. Fids 2, 7 and 4
        // leave 7, and the new file gets 8.
        highest = any ? std::max(highest, v) : v;
        any = true;
    }
    const int fid = SectionText::NextId(any, highest, 1);
    note += "\r\n";
    // The name comes from the caller and goes straight into the markup as an attribute value, so
    // it is defused first.
    note += DatabaseTemplates::NewFile(fid, type, Markup::DefuseAttributeValue(name));
    mainData.notes.Replace(element, note);
    return fid;
}

void CNotesDatabase::DetachFileFromNote(int nid, int fid) {
    std::lock_guard lock(dataLock);
    SectionText::Element element;
    const int found = mainData.notes.Find(nid, element);
    if (found != Markup::kOk) {
        ShowError("DetachFileFromNote", found == Markup::kNoElement ? 2 : 1);
        return;
    }
    std::string note(mainData.notes.ElementText(element));
    FileSpan span;
    const int result = FindFile(note, fid, span);
    if (result == Markup::kNoElement) {
        ShowError("DetachFileFromNote\nUnable to get /sticker/notes/note/file/@fid", "Error");
        return;
    }
    if (result == Markup::kNoElementEnd) {
        ShowError("DetachFileFromNote\nUnable to get /sticker/notes/note/file/@fid end", "Error");
        return;
    }
    // The span ends before the end line, so its length is added. With start 100, end 140 and an
    // end line of 9 characters, 49 characters are erased.
    note.erase(span.start, span.end + Markup::EndLine(attr::element::kFile).size() - span.start);
    mainData.notes.Replace(element, note);
}

// The filter is either one of the three group constants or a plain type. The value 4 selects types
// 0 and 3, 99 selects 1 and 6, and 5 selects everything. Any other number must equal the type, so
// 3 lists web addresses only.
std::vector<int> CNotesDatabase::GetNoteAttachedFiles(int nid, int filter, DbSource db) {
    MainLock lock(dataLock, db);
    const SectionText& notes = Data(db).notes;
    SectionText::Element element;
    const int found = notes.Find(nid, element);
    if (found != Markup::kOk) {
        if (db == DbSource::Main)
            ShowError("GetNoteAttachedFiles", found);
        return {};
    }
    // A view into the section, not a copy. It stays valid because nothing here changes the section
    // and, for the main database, the lock keeps other threads from doing so.
    const std::string_view note = notes.ElementText(element);
    std::vector<int> fids;
    for (const Markup::Span& span : Markup::ScanElements(note, attr::element::kFile)) {
        const std::string_view file = note.substr(span.start, span.end - span.start);
        std::string value;
        Markup::ReadAttributeValue(file, attr::file::kType, value);
        const int type = Markup::ToInt(value);
        bool take = false;
        if (filter == kAllAttachments)
            take = true;
        else if (filter == kFilesAndAddresses)
            take = type == kAttachedFile || type == kWebAddress;
        else if (filter == kAssociations)
            take = type == kAssociatedFile || type == kAssociatedWindow;
        else
            take = type == filter;
        if (take)
            fids.push_back(Markup::ToInt(Markup::ListedId(file, attr::file::kFid)));
    }
    return fids;
}

std::string CNotesDatabase::GetNoteAttachedFilename(int nid, int fid, DbSource db) {
    MainLock lock(dataLock, db);
    const SectionText& notes = Data(db).notes;
    SectionText::Element element;
    const int found = notes.Find(nid, element);
    if (found != Markup::kOk) {
        if (db == DbSource::Main)
            ShowError("GetNoteAttachedFilename", found);
        return {};
    }
    const std::string_view note = notes.ElementText(element);
    FileSpan span;
    const int result = FindFile(note, fid, span);
    if (result != Markup::kOk) {
        // Adding 2 keeps the two searches apart in the message: 1 and 2 concern the note, 3 and 4
        // the file element inside it.
        if (db == DbSource::Main)
            ShowError("GetNoteAttachedFilename", result + 2);
        return {};
    }
    std::string name;
    // The file exists but has no readable name: the result is empty, as for a missing file, but no
    // message is shown.
    if (Markup::ReadAttributeValue(note.substr(span.start, span.end - span.start), attr::file::kName, name) !=
        Markup::kOk)
        return {};
    return name;
}

// Failures give -1 and not 0, since 0 is the type of an attached file. Error numbers 3 and 4 again
// stand for the file element, 1 and 2 for the note.
int CNotesDatabase::GetNoteAttachedFiletype(int nid, int fid, DbSource db) {
    MainLock lock(dataLock, db);
    const SectionText& notes = Data(db).notes;
    SectionText::Element element;
    const int found = notes.Find(nid, element);
    if (found != Markup::kOk) {
        if (db == DbSource::Main)
            ShowError("GetNoteAttachedFiletype", found);
        return -1;
    }
    const std::string_view note = notes.ElementText(element);
    FileSpan span;
    const int result = FindFile(note, fid, span);
    if (result != Markup::kOk) {
        if (db == DbSource::Main)
            ShowError("GetNoteAttachedFiletype", result + 2);
        return -1;
    }
    std::string type;
    if (Markup::ReadAttributeValue(note.substr(span.start, span.end - span.start), attr::file::kType, type) !=
        Markup::kOk)
        return -1;
    return Markup::ToInt(type);
}

// Decides by the note's first file element: true if it is an association with a file or a window
// (types 1 and 6). An attached file or a web address in that place gives false, as does a note
// without file elements.
bool CNotesDatabase::IsNoteAttached(int nid) {
    std::lock_guard lock(dataLock);
    SectionText::Element element;
    const int found = mainData.notes.Find(nid, element);
    if (found != Markup::kOk) {
        ShowError("IsNoteAttached", found);
        return false;
    }
    const std::string_view note = mainData.notes.ElementText(element);
    const std::size_t start = note.find("\r\n<file ", 2);
    if (start == npos)
        return false;
    const std::size_t end = note.find(Markup::EndLine(attr::element::kFile), start);
    if (end == npos) {
        // Error 4 is the number that the attachment getters show for a file element without an end
        // line.
        ShowError("IsNoteAttached", 4);
        return false;
    }
    std::string type;
    Markup::ReadAttributeValue(note.substr(start, end - start), attr::file::kType, type);
    const int t = Markup::ToInt(type);
    return t == kAssociatedFile || t == kAssociatedWindow;
}

} // namespace zarpine
