/*
 * Declares a store for users, groups, notes and their attached files, addressed by integer ids and
 * attribute names. Text comes in through Load and goes out through Text. The private helpers take
 * the section to work on as an argument, so one set of them can serve properties, users, groups
 * and notes alike. The only state is the four section strings and the list of messages, with no
 * index to keep in step.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zarpine::test {

// The notes database in its simplest form: four plain section texts, every
// operation a substring search over a whole section. Slow, obviously right,
// and the yardstick for the engine's indexed sections. Messages are recorded
// as "caption|text".
class ReferenceDatabase {
public:
    bool Load(std::string_view text);
    // Returns a string of its own, which later changes to the database do not touch.
    std::string Text() const;

    // Not const, like the other getters: messages is an ordinary member, so a lookup that records
    // one has to change the object.
    std::string GetProperty(std::string_view name);
    void SetProperty(std::string_view name, std::string_view value);

    std::string GetUserAttribute(int uid, std::string_view name);
    void SetUserAttribute(int uid, std::string_view name, std::string_view value);
    int AddUser();
    void DeleteUser(int uid);
    int GetUserID(std::string_view login);
    std::vector<int> ListUsers();
    int CountUserNotes(int uid, int priority);

    std::string GetGroupAttribute(int gid, std::string_view name);
    void SetGroupAttribute(int gid, std::string_view name, std::string_view value);
    int AddGroup();
    void DeleteGroup(int gid);
    int FindGroupByName(std::string_view name);
    int GetDefaultGroup();
    std::vector<int> ListGroups();
    int CountGroupNotes(int gid);
    std::vector<int> ListGroupNotes(int gid);

    std::string GetNoteAttribute(int nid, std::string_view name);
    // Values are taken as text only, so a caller formats a number first and passes "1" rather than
    // 1.
    void SetNoteAttribute(int nid, std::string_view name, std::string_view value);
    std::string GetNoteBody(int nid);
    void SetNoteBody(int nid, std::string_view body);
    int AddNote(int uid, int gid);
    bool DeleteNote(int nid);
    void MarkNoteDeleted(int nid, int deleted, std::int64_t now);
    std::vector<int> ListNotes();
    std::vector<int> ListDeletedNotes();

    int AttachFileToNote(int nid, int type, std::string_view name);
    // A file is addressed by nid and fid together.
    void DetachFileFromNote(int nid, int fid);
    std::vector<int> GetNoteAttachedFiles(int nid, int filter);
    std::string GetNoteAttachedFilename(int nid, int fid);
    int GetNoteAttachedFiletype(int nid, int fid);
    bool IsNoteAttached(int nid);

    std::vector<std::string> messages;

private:
    void Show(std::string_view text, std::string_view caption);
    void ShowNumber(std::string_view text, int number);
    std::string Read(std::string& section, std::string_view element, std::string_view key, int id,
                     std::string_view name, const char* message);
    void Write(std::string& section, std::string_view element, std::string_view key, int id,
               std::string_view name, std::string_view value, const char* message);
    // The section is const here, so finding an id and inserting its record are separate steps.
    int NextId(const std::string& section, std::string_view element, std::string_view key,
               std::uint32_t floor);
    std::vector<int> ListWith(const std::string& section, std::string_view element, std::string_view key,
                              const std::vector<std::string>& filters);
    bool Remove(std::string& section, std::string_view element, std::string_view key, int id,
                const char* message);

    std::string properties;
    std::string users;
    std::string groups;
    std::string notes;
};

} // namespace zarpine::test
