/*
 * Keeps a notes database as four pieces of markup text and answers every call by scanning the
 * piece concerned again, with no index or stored offsets to keep in step. Load fills the pieces,
 * Text joins them, and the calls in between read or edit them in place. Most calls locate an
 * element with Markup::FindElement and then read from its slice, or change a copy and put it back
 * once that has worked. Failures do not throw: they are appended to messages, and the caller gets
 * a fallback value.
 */
#include "storage/reference/ReferenceDatabase.h"

#include "storage/DatabaseTemplates.h"
#include "storage/DatabaseText.h"
#include "storage/Markup.h"
#include "storage/RecordNames.h"

#include <QString>

namespace zarpine::test {

namespace {

constexpr std::size_t npos = std::string::npos;

// Produces the attribute as Markup writes it, so a filter compares text and not numbers. A value
// stored in another spelling of the same number does not match.
std::string Filter(std::string_view name, int value) {
    return Markup::AttributeText(name, Markup::FormatInt(value));
}

// An empty filter list accepts everything, which is how ListUsers and ListGroups list all their
// elements.
bool HasAll(std::string_view text, const std::vector<std::string>& filters) {
    for (const std::string& f : filters)
        if (text.find(f) == npos)
            return false;
    return true;
}

// The result points into the text and is good only until that text changes. A loop that edits the
// section has to scan it again, as MarkNoteDeleted does after each removal.
std::string_view Sub(const std::string& text, Markup::Span span) {
    return std::string_view(text).substr(span.start, span.end - span.start);
}

} // namespace

// Splits into a local first, so a text that cannot be split leaves the sections as they were.
// SplitNotes returns an error text, and an empty one means success.
bool ReferenceDatabase::Load(std::string_view text) {
    DatabaseText::NotesSections s;
    if (!DatabaseText::SplitNotes(text, s).empty())
        return false;
    properties = s.properties;
    users = s.users;
    groups = s.groups;
    notes = s.notes;
    return true;
}

std::string ReferenceDatabase::Text() const {
    return DatabaseText::AssembleNotes(properties, users, groups, notes);
}

void ReferenceDatabase::Show(std::string_view text, std::string_view caption) {
    messages.push_back(std::string(caption) + "|" + std::string(text));
}

// The number becomes part of the caption: ShowNumber("DeleteNote", 2) stores "Error 2|DeleteNote".
void ReferenceDatabase::ShowNumber(std::string_view text, int number) {
    Show(text, "Error " + std::to_string(number));
}

// The lookup and the attribute read share r, so whichever fails first supplies the number shown.
// The result is then "0" and not empty, and a caller that turns it into a number gets 0.
std::string ReferenceDatabase::Read(std::string& section, std::string_view element, std::string_view key,
                                    int id, std::string_view name, const char* message) {
    std::size_t start = 0;
    std::size_t end = 0;
    int r = Markup::FindElement(section, element, key, id, start, end);
    std::string value;
    if (r == 0)
        r = Markup::ReadAttributeValue(std::string_view(section).substr(start, end - start), name, value);
    if (r != 0) {
        ShowNumber(message, r);
        return "0";
    }
    return value;
}

// Edits a copy of the element and puts it back only if the replacement worked, so a failure leaves
// the section unchanged. A new value may be longer or shorter than the old one, which moves
// everything after it.
void ReferenceDatabase::Write(std::string& section, std::string_view element, std::string_view key, int id,
                              std::string_view name, std::string_view value, const char* message) {
    std::size_t start = 0;
    std::size_t end = 0;
    int r = Markup::FindElement(section, element, key, id, start, end);
    if (r == 0) {
        std::string text = section.substr(start, end - start);
        r = Markup::ReplaceAttributeValue(text, name, value);
        if (r == 0)
            section.replace(start, end - start, text);
    }
    if (r != 0)
        ShowNumber(message, r);
}

// One more than the highest id in the section, but at least floor. Ids 1, 2 and 5 with a floor of
// 2 give 6, and an empty section gives the floor. Gaps are not filled, but the highest id is
// handed out again once its element has been removed.
int ReferenceDatabase::NextId(const std::string& section, std::string_view element, std::string_view key,
                              std::uint32_t floor) {
    bool any = false;
    std::uint32_t highest = 0;
    for (const Markup::Span& span : Markup::ScanElements(section, element)) {
        const std::uint32_t v = Markup::ToUnsigned(Markup::ListedId(Sub(section, span), key));
        highest = any ? std::max(highest, v) : v;
        any = true;
    }
    // Unsigned arithmetic: a highest id of 4294967295 wraps to 0 here, and the floor then takes
    // over.
    std::uint32_t next = any ? highest + 1 : 0;
    return static_cast<int>(next < floor ? floor : next);
}

// Ids come in the order the elements stand in the text, not sorted, and an id that occurs twice is
// listed twice.
std::vector<int> ReferenceDatabase::ListWith(const std::string& section, std::string_view element,
                                             std::string_view key, const std::vector<std::string>& filters) {
    std::vector<int> ids;
    for (const Markup::Span& span : Markup::ScanElements(section, element))
        if (HasAll(Sub(section, span), filters))
            ids.push_back(Markup::ToInt(Markup::ListedId(Sub(section, span), key)));
    return ids;
}

bool ReferenceDatabase::Remove(std::string& section, std::string_view element, std::string_view key, int id,
                               const char* message) {
    std::size_t start = 0;
    std::size_t end = 0;
    const int r = Markup::FindElement(section, element, key, id, start, end);
    if (r != 0) {
        // A lookup code of 1 is reported as 2 and any other code as 1, so the number differs from
        // what Read or Write shows for the same failed lookup. AttachFileToNote and
        // DetachFileFromNote number a note they cannot find in the same way.
        ShowNumber(message, r == 1 ? 2 : 1);
        return false;
    }
    // The range found stops ahead of the element's closing line, so the erase has to go on over
    // that line and two characters more. Without this a closing line would stay behind with no
    // element to close.
    section.erase(start, end + Markup::EndLine(element).size() + 2 - start);
    return true;
}

// The properties section is read as a whole, with no element to look up by id. A failed read gives
// "0" here too, and AddNote passes that on to the template of a new note.
std::string ReferenceDatabase::GetProperty(std::string_view name) {
    std::string value;
    const int r = Markup::ReadAttributeValue(properties, name, value);
    if (r != 0) {
        ShowNumber("Unable to get Properties Attributes", r);
        return "0";
    }
    return value;
}

void ReferenceDatabase::SetProperty(std::string_view name, std::string_view value) {
    const int r = Markup::ReplaceAttributeValue(properties, name, value);
    if (r != 0)
        ShowNumber("Unable to set Properties Attributes", r);
}

std::string ReferenceDatabase::GetUserAttribute(int uid, std::string_view name) {
    return Read(users, "user", "uid", uid, name, "Unable to get User Attributes");
}

void ReferenceDatabase::SetUserAttribute(int uid, std::string_view name, std::string_view value) {
    // Only values that need no hashing are used here: logins and limits.
    Write(users, "user", "uid", uid, name, value, "Unable to set User Attributes");
}

int ReferenceDatabase::AddUser() {
    // Added users get 2 at the lowest, even when the section holds no user.
    const int uid = NextId(users, "user", "uid", 2);
    users += "\r\n" + DatabaseTemplates::NewUser(uid);
    return uid;
}

// The result of Remove is dropped, so a failure shows only in messages. Notes that carry this uid
// are left as they are.
void ReferenceDatabase::DeleteUser(int uid) {
    Remove(users, "user", "uid", uid, "DeleteUser");
}

// The loop goes on after a match, so the last user with the login wins: the same login on ids 2
// and 5, in that order, gives 5. A matching user whose uid cannot be read ends the search with -1,
// even if an earlier one had matched. Users without a readable login are passed over.
int ReferenceDatabase::GetUserID(std::string_view login) {
    int uid = -1;
    for (const Markup::Span& span : Markup::ScanElements(users, "user")) {
        std::string value;
        if (Markup::ReadAttributeValue(Sub(users, span), "login", value) != 0 || value != login)
            continue;
        std::string id;
        const int r = Markup::ReadAttributeValue(Sub(users, span), "uid", id);
        if (r != 0) {
            Show(r == 3 ? "GetUserID\nUnable to get /sticker/users/user/@uid value"
                        : "GetUserID\nUnable to get /sticker/users/user/@uid end",
                 "Error");
            return -1;
        }
        uid = Markup::ToInt(id);
    }
    return uid;
}

std::vector<int> ReferenceDatabase::ListUsers() {
    return ListWith(users, "user", "uid", {});
}

int ReferenceDatabase::CountUserNotes(int uid, int priority) {
    std::vector<std::string> filters = {Filter("uid", uid), Filter("isDeleted", 0)};
    // A priority outside 0 to 2 adds no filter, so -1 for example counts the user's notes of every
    // priority. Notes in the bin are left out either way.
    if (priority >= 0 && priority <= 2)
        filters.push_back(Filter("priority", priority));
    return static_cast<int>(ListWith(notes, "note", "nid", filters).size());
}

std::string ReferenceDatabase::GetGroupAttribute(int gid, std::string_view name) {
    return Read(groups, "group", "gid", gid, name, "Unable to get Group Attributes");
}

void ReferenceDatabase::SetGroupAttribute(int gid, std::string_view name, std::string_view value) {
    Write(groups, "group", "gid", gid, name, value, "Unable to set Group Attributes");
}

int ReferenceDatabase::AddGroup() {
    const int gid = NextId(groups, "group", "gid", 2);
    groups += "\r\n" + DatabaseTemplates::NewGroup(gid);
    return gid;
}

void ReferenceDatabase::DeleteGroup(int gid) {
    Remove(groups, "group", "gid", gid, "DeleteGroup");
}

// Takes the first group whose name matches exactly, including case, while GetUserID takes the last
// match. The result is -1 when there is none, and no message is stored.
int ReferenceDatabase::FindGroupByName(std::string_view name) {
    for (const Markup::Span& span : Markup::ScanElements(groups, "group")) {
        std::string value;
        if (Markup::ReadAttributeValue(Sub(groups, span), "gName", value) == 0 && value == name)
            return Markup::ToInt(Markup::ListedId(Sub(groups, span), "gid"));
    }
    return -1;
}

int ReferenceDatabase::GetDefaultGroup() {
    for (const Markup::Span& span : Markup::ScanElements(groups, "group")) {
        std::string value;
        // The default group is recognised by the word in its gDef attribute and not by a fixed id.
        // If several carry it, the first in the text counts.
        if (Markup::ReadAttributeValue(Sub(groups, span), "gDef", value) == 0 && value == "default")
            return Markup::ToInt(Markup::ListedId(Sub(groups, span), "gid"));
    }
    return -1;
}

std::vector<int> ReferenceDatabase::ListGroups() {
    return ListWith(groups, "group", "gid", {});
}

int ReferenceDatabase::CountGroupNotes(int gid) {
    return static_cast<int>(ListGroupNotes(gid).size());
}

std::vector<int> ReferenceDatabase::ListGroupNotes(int gid) {
    // Notes in the bin keep their gid but are filtered out here, and CountGroupNotes leaves them
    // out as well because it counts this list.
    return ListWith(notes, "note", "nid", {Filter("gid", gid), Filter("isDeleted", 0)});
}

std::string ReferenceDatabase::GetNoteAttribute(int nid, std::string_view name) {
    return Read(notes, "note", "nid", nid, name, "Unable to get Note Attributes");
}

void ReferenceDatabase::SetNoteAttribute(int nid, std::string_view name, std::string_view value) {
    Write(notes, "note", "nid", nid, name, value, "Unable to set Note Attributes");
}

// Gives an empty body on failure where the attribute getters give "0". An empty note and a failed
// read can therefore be told apart only by the message.
std::string ReferenceDatabase::GetNoteBody(int nid) {
    std::size_t start = 0;
    std::size_t end = 0;
    int r = Markup::FindElement(notes, "note", "nid", nid, start, end);
    std::string body;
    if (r == 0)
        r = Markup::ReadBody(std::string_view(notes).substr(start, end - start), body);
    if (r != 0) {
        ShowNumber("Unable to get Note Body", r);
        return {};
    }
    return body;
}

void ReferenceDatabase::SetNoteBody(int nid, std::string_view body) {
    std::size_t start = 0;
    std::size_t end = 0;
    int r = Markup::FindElement(notes, "note", "nid", nid, start, end);
    if (r == 0) {
        std::string text = notes.substr(start, end - start);
        r = Markup::ReplaceBody(text, body);
        if (r == 0)
            notes.replace(start, end - start, text);
    }
    if (r != 0)
        ShowNumber("Unable to set Note Body", r);
}

int ReferenceDatabase::AddNote(int uid, int gid) {
    const int nid = NextId(notes, "note", "nid", 1);
    // The template asks for its defaults through the callback, so a new note takes them from the
    // properties as they are now. Later changes to the properties do not reach notes that already
    // exist.
    notes += "\r\n" + DatabaseTemplates::NewNote(
                          nid, uid, gid, [this](std::string_view property) { return GetProperty(property); });
    return nid;
}

bool ReferenceDatabase::DeleteNote(int nid) {
    return Remove(notes, "note", "nid", nid, "DeleteNote");
}

// Marking with 1 first makes room in the bin, then sets the time and the flag. With a capacity of
// 3 and binned notes from times 10, 20 and 30, the count of 3 is not below 3, so the note from 10
// is deleted for good. The next scan counts 2 and stops, and the new note makes it 3 again. A
// capacity of 0 empties the bin, after which the note just marked is the only one in it.
void ReferenceDatabase::MarkNoteDeleted(int nid, int deleted, std::int64_t now) {
    if (deleted == 1) {
        const int capacity = Markup::ToInt(GetProperty(attr::prop::kDeleteMax));
        while (true) {
            int count = 0;
            bool found = false;
            std::uint32_t oldestTime = 0;
            int oldest = 0;
            for (const Markup::Span& span : Markup::ScanElements(notes, "note")) {
                const std::string_view note = Sub(notes, span);
                if (note.find(Filter("isDeleted", 1)) == npos)
                    continue;
                ++count;
                std::string value;
                Markup::ReadAttributeValue(note, "deleteTime", value);
                const std::uint32_t time = Markup::ToUnsigned(value);
                // Strictly less, so of two notes binned at the same time the one that stands first
                // in the text goes first.
                if (!found || time < oldestTime) {
                    found = true;
                    oldestTime = time;
                    oldest = Markup::ToInt(Markup::ListedId(note, "nid"));
                }
            }
            // Stops when the bin is empty, when there is room, or when a removal fails. Without
            // the last condition a note that cannot be removed would be picked again forever.
            if (!found || count < capacity || !DeleteNote(oldest))
                break;
        }
    }
    // The time is written for every value of deleted, so taking a note out of the bin changes its
    // deleteTime too.
    SetNoteAttribute(nid, attr::note::kDeleteTime, Markup::FormatInt(static_cast<int>(now)));
    SetNoteAttribute(nid, attr::note::kIsDeleted, Markup::FormatInt(deleted));
}

std::vector<int> ReferenceDatabase::ListNotes() {
    return ListWith(notes, "note", "nid", {Filter("isDeleted", 0)});
}

std::vector<int> ReferenceDatabase::ListDeletedNotes() {
    return ListWith(notes, "note", "nid", {Filter("isDeleted", 1)});
}

int ReferenceDatabase::AttachFileToNote(int nid, int type, std::string_view name) {
    std::size_t start = 0;
    std::size_t end = 0;
    const int r = Markup::FindElement(notes, "note", "nid", nid, start, end);
    if (r != 0) {
        ShowNumber("AttachFileToNote", r == 1 ? 2 : 1);
        return -1;
    }
    std::string note = notes.substr(start, end - start);
    // Names lie in the note in this altered form, so the comparison with existing files has to use
    // it as well.
    const std::string stored = Markup::DefuseAttributeValue(name);
    bool any = false;
    std::uint32_t highest = 0;
    for (const Markup::Span& span : Markup::ScanElements(note, "file")) {
        const std::string_view file = Sub(note, span);
        std::string fileName;
        std::string fileType;
        Markup::ReadAttributeValue(file, "name", fileName);
        Markup::ReadAttributeValue(file, "type", fileType);
        // The same name in any mix of upper and lower case is refused if the type is equal too:
        // a.txt and A.TXT of one type clash, but with different types both are taken. The refusal
        // returns -1 without a message.
        if (Markup::ToInt(fileType) == type &&
            QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size()))
                    .compare(QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size())),
                             Qt::CaseInsensitive) == 0)
            return -1;
        std::string fid;
        // An existing file without a readable fid stops the whole call, since the next id could
        // not be worked out reliably. Only the local copy is dropped, so the note stays as it was.
        if (Markup::ReadAttributeValue(file, "fid", fid) != 0) {
            Show("AttachFileToNote\nUnable to get /sticker/notes/note/file/@fid value", "Error");
            return -1;
        }
        const std::uint32_t v = Markup::ToUnsigned(fid);
        highest = any ? std::max(highest, v) : v;
        any = true;
    }
    // File ids count within one note and start at 1, so two notes may both have a file 1. The
    // check after it catches the wrap from 4294967295 to 0.
    std::uint32_t next = any ? highest + 1 : 1;
    if (next < 1)
        next = 1;
    const int fid = static_cast<int>(next);
    // The found range ends before the note's closing line, so text appended to the copy lands
    // inside the note, behind the files it already has.
    note += "\r\n" + DatabaseTemplates::NewFile(fid, type, stored);
    notes.replace(start, end - start, note);
    return fid;
}

void ReferenceDatabase::DetachFileFromNote(int nid, int fid) {
    std::size_t start = 0;
    std::size_t end = 0;
    const int r = Markup::FindElement(notes, "note", "nid", nid, start, end);
    if (r != 0) {
        ShowNumber("DetachFileFromNote", r == 1 ? 2 : 1);
        return;
    }
    std::string note = notes.substr(start, end - start);
    std::size_t fs = 0;
    std::size_t fe = 0;
    const int f = Markup::FindElement(note, "file", "fid", fid, fs, fe);
    if (f != 0) {
        // A file that is not found is reported in words under a plain Error caption, while a
        // missing note above gets a number. In both cases the notes section is left untouched.
        Show(f == 1 ? "DetachFileFromNote\nUnable to get /sticker/notes/note/file/@fid"
                    : "DetachFileFromNote\nUnable to get /sticker/notes/note/file/@fid end",
             "Error");
        return;
    }
    // The 22 equals the length of the closing text IsNoteAttached searches for: a line break of 2,
    // the bracket run of 11, another 2 and the end tag of 7.
    note.erase(fs, fe + 22 - fs);
    notes.replace(start, end - start, note);
}

std::vector<int> ReferenceDatabase::GetNoteAttachedFiles(int nid, int filter) {
    std::size_t start = 0;
    std::size_t end = 0;
    const int r = Markup::FindElement(notes, "note", "nid", nid, start, end);
    if (r != 0) {
        ShowNumber("GetNoteAttachedFiles", r);
        return {};
    }
    const std::string note = notes.substr(start, end - start);
    std::vector<int> fids;
    for (const Markup::Span& span : Markup::ScanElements(note, "file")) {
        std::string value;
        Markup::ReadAttributeValue(Sub(note, span), "type", value);
        const int type = Markup::ToInt(value);
        // Filter 5 takes every file, 4 takes types 0 and 3, 99 takes types 1 and 6, and any other
        // value takes just the type equal to it. For files of types 0, 1 and 3, filter 4 returns
        // the first and the third.
        const bool take = filter == 5    ? true
                          : filter == 4  ? (type == 0 || type == 3)
                          : filter == 99 ? (type == 1 || type == 6)
                                         : type == filter;
        if (take)
            fids.push_back(Markup::ToInt(Markup::ListedId(Sub(note, span), "fid")));
    }
    return fids;
}

std::string ReferenceDatabase::GetNoteAttachedFilename(int nid, int fid) {
    std::size_t start = 0;
    std::size_t end = 0;
    int r = Markup::FindElement(notes, "note", "nid", nid, start, end);
    if (r != 0) {
        ShowNumber("GetNoteAttachedFilename", r);
        return {};
    }
    const std::string note = notes.substr(start, end - start);
    // From here on start and end count within the copied note and no longer within the notes
    // section.
    r = Markup::FindElement(note, "file", "fid", fid, start, end);
    if (r != 0) {
        // Adding 2 keeps the two lookups apart: code 1 shows as Error 1 when the note was not
        // found and as Error 3 when the file was not.
        ShowNumber("GetNoteAttachedFilename", r + 2);
        return {};
    }
    std::string name;
    // An entry without a readable name gives an empty result and no message, unlike the failed
    // lookups above.
    if (Markup::ReadAttributeValue(std::string_view(note).substr(start, end - start), "name", name) != 0)
        return {};
    return name;
}

// Looks things up in the same two steps as GetNoteAttachedFilename, but returns -1 on failure,
// because 0 is a type that files can have.
int ReferenceDatabase::GetNoteAttachedFiletype(int nid, int fid) {
    std::size_t start = 0;
    std::size_t end = 0;
    int r = Markup::FindElement(notes, "note", "nid", nid, start, end);
    if (r != 0) {
        ShowNumber("GetNoteAttachedFiletype", r);
        return -1;
    }
    const std::string note = notes.substr(start, end - start);
    r = Markup::FindElement(note, "file", "fid", fid, start, end);
    if (r != 0) {
        ShowNumber("GetNoteAttachedFiletype", r + 2);
        return -1;
    }
    std::string type;
    if (Markup::ReadAttributeValue(std::string_view(note).substr(start, end - start), "type", type) != 0)
        return -1;
    return Markup::ToInt(type);
}

// Looks at the first file of the note alone. If that has type 0 and a second one type 1, the
// answer is false, although GetNoteAttachedFiles with filter 99 would list the second. A note
// without files gives false and no message.
bool ReferenceDatabase::IsNoteAttached(int nid) {
    std::size_t start = 0;
    std::size_t end = 0;
    const int r = Markup::FindElement(notes, "note", "nid", nid, start, end);
    if (r != 0) {
        ShowNumber("IsNoteAttached", r);
        return false;
    }
    const std::string note = notes.substr(start, end - start);
    const std::size_t fs = note.find("\r\n<file ", 2);
    if (fs == npos)
        return false;
    // Reading the type is limited to the text before this closing line, so an attribute of a later
    // file cannot be picked up by mistake. If the closing line is missing, the call reports 4 and
    // gives false.
    const std::size_t fe = note.find("\r\n[]]]]]>>>>>\r\n</file>", fs);
    if (fe == npos) {
        ShowNumber("IsNoteAttached", 4);
        return false;
    }
    std::string type;
    Markup::ReadAttributeValue(std::string_view(note).substr(fs, fe - fs), "type", type);
    const int t = Markup::ToInt(type);
    return t == 1 || t == 6;
}

} // namespace zarpine::test
