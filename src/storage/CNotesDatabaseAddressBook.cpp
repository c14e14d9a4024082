// The address book's record operations. They run on the main thread only and
// take no lock, as the address book window is their only user.
#include "storage/CNotesDatabase.h"

#include "storage/DatabaseTemplates.h"
#include "storage/Markup.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"

namespace zarpine {

// Looks the group up by gid, then reads the named attribute from its text. A failure shows the
// result code and yields "0", which a caller cannot tell from a stored "0".
std::string CNotesDatabase::GetAddrBkGrAttribute(int gid, std::string_view name) {
    std::string value;
    const int result = ReadElementAttribute(addressGroups, gid, name, value);
    if (result != Markup::kOk) {
        ShowError("Unable to get AddrBkGr Attributes", result);
        return "0";
    }
    return value;
}

void CNotesDatabase::SetAddrBkGrAttribute(int gid, std::string_view name, std::string_view value) {
    const int result = WriteElementAttribute(addressGroups, gid, name, value);
    if (result != Markup::kOk)
        ShowError("Unable to set AddrBkGr Attributes", result);
}

std::string CNotesDatabase::GetAddrBkRecordAttribute(int uid, std::string_view name) {
    std::string value;
    const int result = ReadElementAttribute(addressUsers, uid, name, value);
    if (result != Markup::kOk) {
        ShowError("Unable to get AddrBkRecord Attributes", result);
        return "0";
    }
    return value;
}

int CNotesDatabase::GetAddrBkRecordAttributeInt(int uid, std::string_view name) {
    return Markup::ToInt(GetAddrBkRecordAttribute(uid, name));
}

void CNotesDatabase::SetAddrBkRecordAttribute(int uid, std::string_view name, std::string_view value) {
    const int result = WriteElementAttribute(addressUsers, uid, name, value);
    if (result != Markup::kOk)
        ShowError("Unable to set AddrBkRecord Attributes", result);
}

void CNotesDatabase::SetAddrBkRecordAttribute(int uid, std::string_view name, int value) {
    // The text made by FormatInt is a temporary that lives until the call has finished, so the
    // view into it stays valid.
    SetAddrBkRecordAttribute(uid, name, std::string_view(Markup::FormatInt(value)));
}

// Returns -1 without a message while the groups section is empty. Otherwise the new element gets
// the highest id plus one, so with 2 and 5 present it becomes 6.
int CNotesDatabase::AddAddrBkGr() {
    if (addressGroups.Empty())
        return -1;
    const int gid = addressGroups.NextId(2);
    addressGroups.Append("\r\n" + DatabaseTemplates::NewAddressGroup(gid));
    return gid;
}

int CNotesDatabase::AddAddrBkRecord() {
    // The groups section decides here too, although the contact is added to the users section.
    if (addressGroups.Empty())
        return -1;
    const int uid = addressUsers.NextId(1);
    addressUsers.Append("\r\n" + DatabaseTemplates::NewContact(uid));
    return uid;
}

// Removes the group element alone. Its contacts keep their gid, and a caller that wants them gone
// has to delete them one by one.
void CNotesDatabase::DeleteAddrBkGr(int gid) {
    SectionText::Element element;
    const int found = addressGroups.Find(gid, element);
    if (found != Markup::kOk) {
        // The number shown is 2 for a missing element and 1 for a missing end line, not the code
        // that Find returned.
        ShowError("DeleteAddrBkGr", found == Markup::kNoElement ? 2 : 1);
        return;
    }
    addressGroups.Erase(element);
}

void CNotesDatabase::DeleteAddrBkRecord(int uid) {
    SectionText::Element element;
    const int found = addressUsers.Find(uid, element);
    if (found != Markup::kOk) {
        ShowError("DeleteAddrBkRecord", found == Markup::kNoElement ? 2 : 1);
        return;
    }
    addressUsers.Erase(element);
}

std::vector<int> CNotesDatabase::ListAddrBkGroups() {
    std::vector<int> ids;
    addressGroups.ForEach([&](std::string_view group) {
        ids.push_back(Markup::ToInt(Markup::ListedId(group, attr::group::kGid)));
        return true;
    });
    return ids;
}

// Compares text, not numbers: a contact belongs to the group when its element contains the gid
// attribute exactly as AttributeText writes it. Contacts come in file order.
std::vector<int> CNotesDatabase::ListAddrBkRecords(int gid) {
    const std::string filter = Markup::AttributeText(attr::contact::kGid, Markup::FormatInt(gid));
    std::vector<int> ids;
    addressUsers.ForEach([&](std::string_view contact) {
        if (contact.find(filter) != std::string_view::npos)
            ids.push_back(Markup::ToInt(Markup::ListedId(contact, attr::contact::kUid)));
        return true;
    });
    return ids;
}

int CNotesDatabase::CountAddrBkRecords(int gid) {
    return static_cast<int>(ListAddrBkRecords(gid).size());
}

// The name must match exactly, including case. The walk never stops early, so of several groups
// with the same name the last one wins. -1 means that none matched.
int CNotesDatabase::FindAddrBkGrByName(std::string_view name) {
    int gid = -1;
    addressGroups.ForEach([&](std::string_view group) {
        std::string value;
        if (Markup::ReadAttributeValue(group, attr::group::kGName, value) == Markup::kOk && value == name)
            gid = Markup::ToInt(Markup::ListedId(group, attr::group::kGid));
        return true;
    });
    return gid;
}

// Falls back to group 1 when no group carries the default mark, whether or not a group 1 exists.
// If several carry it, the last one in the file is returned.
int CNotesDatabase::GetDefaultAddrBkGr() {
    int gid = 1;
    addressGroups.ForEach([&](std::string_view group) {
        std::string value;
        if (Markup::ReadAttributeValue(group, attr::group::kGDef, value) == Markup::kOk &&
            value == gdef::kDefault)
            gid = Markup::ToInt(Markup::ListedId(group, attr::group::kGid));
        return true;
    });
    return gid;
}

} // namespace zarpine
