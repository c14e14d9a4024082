/*
 * Builds the text of new databases and of single records as strings; nothing here reads or writes
 * a file. Small helpers turn a list of name and value pairs into an opening tag, and LeafElement
 * adds the content and closing lines, so most records differ only in the list they pass. The two
 * whole-database builders collect lines and join them with CR LF, nesting finished records inside
 * hand-written container tags. Notes are assembled separately, because their tag has irregular
 * spacing and takes values that the caller has read from the properties in a fixed order. The
 * shared tables are constant and built on first use.
 */
#include "storage/DatabaseTemplates.h"

#include "storage/Markup.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"

#include <algorithm>

namespace zarpine {

namespace {

// Puts CR LF between entries but not after the last, so a database ends right at its closing tag.
// An entry may itself span lines: a record from LeafElement goes in as one entry with its own
// breaks inside. An empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += "\r\n";
        out += lines[i];
    }
    return out;
}

// Attributes come out in list order, and pairs with an empty value are passed on too. No space is
// added here after the name: AttributeText brings the leading one.
std::string OpenTag(std::string_view name, const DatabaseTemplates::Attributes& attributes) {
    std::string tag = "<";
    tag += name;
    for (const auto& [attribute, value] : attributes)
        tag += Markup::AttributeText(attribute, value);
    tag += '>';
    return tag;
}

} // namespace

// Settings of a new notes database, kept as text since they are written straight into the
// properties tag, in this order. Some drive other code: with backupMode "1" and backupMax "10",
// MakeExitBackups copies both databases at exit and rotates each kind with a maximum of 10.
const DatabaseTemplates::Attributes& DatabaseTemplates::DefaultProperties() {
    static const Attributes properties = {
        {attr::prop::kSecurity, "0"},
        {attr::prop::kIsFirstRun, "1"},
        {attr::prop::kWidth, "230"},
        {attr::prop::kHeight, "175"},
        {attr::prop::kTitleDefaults, "1"},
        {attr::prop::kTitleText, ""},
        {attr::prop::kTitleOrder, "0"},
        {attr::prop::kMinWidth, "100"},
        {attr::prop::kMinHeight, "50"},
        {attr::prop::kBodyFontColor, "0"},
        {attr::prop::kBodyBackColor, "8960507"},
        {attr::prop::kTitleFontColor, "0"},
        {attr::prop::kTitleBackColor, "12967678"},
        {attr::prop::kTitleFontType,
         "8====yaaaaaaaaaaaaaaaEaAaaB=aaaaayeAesCznlCwaByaaaaaaBQppqak6QeaKDEeafBvcqbkAGO3"},
        {attr::prop::kBodyFontType,
         "8====yaaaaaaaaaaaaaaaEaAaaaaaaaaayeAesCznlCwaByaaaaaaBQppqak6QeaKDEeafBvcqbkAGO3"},
        {attr::prop::kTitleHeight, "16"},
        {attr::prop::kAlpha, "150"},
        {attr::prop::kIsTrans, "0"},
        {attr::prop::kIsAttachPanel, "0"},
        {attr::prop::kIsRandomColors, "1"},
        {attr::prop::kIsAutoLock, "0"},
        {attr::prop::kAutoLock, "0"},
        {attr::prop::kPriority, "2"},
        {attr::prop::kHkNewNote, "5111814"},
        {attr::prop::kHkNewNoteGr, "4653062"},
        {attr::prop::kHkNewPassNote, "5242886"},
        {attr::prop::kHkShowAll, "5439494"},
        {attr::prop::kHkHideAll, "4718598"},
        {attr::prop::kHkShowAttach, "4259846"},
        {attr::prop::kHkHelp, "7340038"},
        {attr::prop::kHkExit, "4521990"},
        {attr::prop::kDefaultImagePath, ""},
        {attr::prop::kDeleteMode, "1"},
        {attr::prop::kDeleteMax, "10"},
        {attr::prop::kBackupMode, "1"},
        {attr::prop::kBackupMax, "10"},
        {attr::prop::kAutoSave, "15"},
        {attr::prop::kPassGenLen, "9"},
        {attr::prop::kPassGenLetters, "1"},
        {attr::prop::kPassGenCapLetters, "1"},
        {attr::prop::kPassGenDigits, "1"},
        {attr::prop::kShowNotesMode, "0"},
        {attr::prop::kPort, "905"},
        {attr::prop::kLastIPorPC, "0"},
        {attr::prop::kLastIP, "0"},
        {attr::prop::kLastPC, ""},
        {attr::prop::kLastPort, "905"},
        {attr::prop::kLastEmail, ""},
        {attr::prop::kLastVia, "1"},
        {attr::prop::kReceiveNotesMode, "2"},
        {attr::prop::kUseNetSend, "0"},
        {attr::prop::kBeepWhen, "1"},
        {attr::prop::kReadWhen, "1"},
        {attr::prop::kBorder, "2"},
        {attr::prop::kMove, "1"},
        {attr::prop::kHideAttach, "1"},
        {attr::prop::kIndependentDatabases, "1"},
    };
    return properties;
}

// Pairs a property, first, with the note attribute that starts out with its value, second. The two
// names can differ, as with kDefaultImagePath and kImagePath. Row positions matter: NewNoteFrom
// expects its copies in this same order, so the code that collects the values has to walk this
// table. A new row also needs its own copy() entry in NewNoteFrom, or its value never reaches the
// note.
const DatabaseTemplates::Attributes& DatabaseTemplates::NotePropertyCopies() {
    static const Attributes copies = {
        {attr::prop::kWidth, attr::note::kWidth},
        {attr::prop::kHeight, attr::note::kHeight},
        {attr::prop::kBorder, attr::note::kBorder},
        {attr::prop::kAlpha, attr::note::kAlpha},
        {attr::prop::kTitleFontType, attr::note::kTitleFontType},
        {attr::prop::kTitleFontColor, attr::note::kTitleFontColor},
        {attr::prop::kTitleBackColor, attr::note::kTitleBackColor},
        {attr::prop::kBodyFontType, attr::note::kBodyFontType},
        {attr::prop::kBodyFontColor, attr::note::kBodyFontColor},
        {attr::prop::kBodyBackColor, attr::note::kBodyBackColor},
        {attr::prop::kPriority, attr::note::kPriority},
        {attr::prop::kIsTrans, attr::note::kIsTrans},
        {attr::prop::kDefaultImagePath, attr::note::kImagePath},
        {attr::prop::kIsAttachPanel, attr::note::kIsAttachPanel},
    };
    return copies;
}

// The order here is the order in which NewContact writes the attributes.
const std::vector<std::string_view>& DatabaseTemplates::ContactAttributes() {
    static const std::vector<std::string_view> names = {
        attr::contact::kUid,         attr::contact::kGid,         attr::contact::kFirstName,
        attr::contact::kLastName,    attr::contact::kNickName,    attr::contact::kEmail,
        attr::contact::kPcName,      attr::contact::kPcIP,        attr::contact::kPcPort,
        attr::contact::kNotes,       attr::contact::kHAddr,       attr::contact::kHCity,
        attr::contact::kHState,      attr::contact::kHZip,        attr::contact::kHCountry,
        attr::contact::kHEmail,      attr::contact::kHPhone,      attr::contact::kHMobile,
        attr::contact::kHFax,        attr::contact::kHWww,        attr::contact::kBCompany,
        attr::contact::kBAddr,       attr::contact::kBCity,       attr::contact::kBState,
        attr::contact::kBZip,        attr::contact::kBCountry,    attr::contact::kBJob,
        attr::contact::kBDepartment, attr::contact::kBOffice,     attr::contact::kBEmail,
        attr::contact::kBPhone,      attr::contact::kBFax,        attr::contact::kBIPPhone,
        attr::contact::kBWww,        attr::contact::kPSpouse,     attr::contact::kPChildren,
        attr::contact::kPGender,     attr::contact::kPBCheck,     attr::contact::kPBirthday,
        attr::contact::kPACheck,     attr::contact::kPAnniversary};
    return names;
}

// For an element holding no child elements. Content is inserted exactly as given, without escaping
// or trimming.
std::string DatabaseTemplates::LeafElement(std::string_view name, const Attributes& attributes,
                                           std::string_view content) {
    // The end line begins with its own CR LF, so an empty element is three lines.
    std::string element = OpenTag(name, attributes);
    // Content gets a break before it but none after, since the end line supplies that one; a
    // second would leave a blank line. One line of content thus makes four lines in all, and
    // skipping the break for empty content keeps the element at three.
    if (!content.empty()) {
        element += "\r\n";
        element += content;
    }
    element += Markup::EndLine(name);
    return element;
}

// A complete database with two users, two groups and no notes. The password text goes into the
// first user's record as passed, so the caller must supply it in the form in which it is to be
// stored.
std::string DatabaseTemplates::DefaultNotesDatabase(std::string_view adminPass) {
    std::vector<std::string> lines;
    lines.push_back("<sticker>");
    // The settings are attributes of this one tag, so the element has no content and its end
    // marker follows directly.
    lines.push_back(OpenTag(attr::element::kProperties, DefaultProperties()));
    // Containers push their end marker as an entry of its own, without a line break, because Join
    // adds the breaks. Markup::EndLine would bring another CR LF here.
    lines.push_back(std::string(Markup::kEndMarker));
    lines.push_back("</properties>");
    lines.push_back("<users>");
    // Uids 1 and 2 are taken from the start, so users added later need other numbers.
    lines.push_back(LeafElement(attr::element::kUser, {{attr::user::kUid, "1"},
                                                       {attr::user::kLogin, "admin"},
                                                       {attr::user::kPass, adminPass},
                                                       {attr::user::kMaxNotes, "50"}}));
    lines.push_back(LeafElement(attr::element::kUser, {{attr::user::kUid, "2"},
                                                       {attr::user::kLogin, "guest"},
                                                       {attr::user::kPass, ""},
                                                       {attr::user::kMaxNotes, "50"}}));
    lines.push_back(std::string(Markup::kEndMarker));
    lines.push_back("</users>");
    lines.push_back("<groups>");
    // Only this group carries the default mark; the second one has an empty gdef.
    lines.push_back(LeafElement(
        attr::element::kGroup,
        {{attr::group::kGid, "1"}, {attr::group::kGName, "main"}, {attr::group::kGDef, gdef::kDefault}}));
    lines.push_back(LeafElement(
        attr::element::kGroup,
        {{attr::group::kGid, "2"}, {attr::group::kGName, "password note"}, {attr::group::kGDef, ""}}));
    lines.push_back(std::string(Markup::kEndMarker));
    lines.push_back("</groups>");
    // An empty container still has its end marker between the two tags.
    lines.push_back("<notes>");
    lines.push_back(std::string(Markup::kEndMarker));
    lines.push_back("</notes>");
    // This marker closes the outermost element, after each inner container has closed with its
    // own.
    lines.push_back(std::string(Markup::kEndMarker));
    lines.push_back("</sticker>");
    return Join(lines);
}

// Follows the same layout as the notes database, but has no properties and no contacts, and only
// the one default group.
std::string DatabaseTemplates::DefaultAddressBook() {
    std::vector<std::string> lines;
    lines.push_back("<addrbook>");
    lines.push_back("<groups>");
    lines.push_back(LeafElement(
        attr::element::kGroup,
        {{attr::group::kGid, "1"}, {attr::group::kGName, "main"}, {attr::group::kGDef, gdef::kDefault}}));
    lines.push_back(std::string(Markup::kEndMarker));
    lines.push_back("</groups>");
    lines.push_back("<users>");
    lines.push_back(std::string(Markup::kEndMarker));
    lines.push_back("</users>");
    lines.push_back(std::string(Markup::kEndMarker));
    lines.push_back("</addrbook>");
    return Join(lines);
}

// Login and password start empty, and the note limit is 10 rather than the 50 of the two built-in
// users. The uid is used as given; nothing here checks that it is free.
std::string DatabaseTemplates::NewUser(int uid) {
    // The attribute list holds string views, so the number's text needs a named string that lives
    // until the element has been built.
    const std::string id = Markup::FormatInt(uid);
    return LeafElement(attr::element::kUser, {{attr::user::kUid, id},
                                              {attr::user::kLogin, ""},
                                              {attr::user::kPass, ""},
                                              {attr::user::kMaxNotes, "10"}});
}

// The name and the default mark start empty, so a new group never competes with the "main" group
// as the default.
std::string DatabaseTemplates::NewGroup(int gid) {
    const std::string id = Markup::FormatInt(gid);
    return LeafElement(attr::element::kGroup,
                       {{attr::group::kGid, id}, {attr::group::kGName, ""}, {attr::group::kGDef, ""}});
}

// Precondition: copies holds one value for each row of NotePropertyCopies(), in that order. The
// values are viewed, not copied, until the element is complete. The three ids are written as
// given.
std::string DatabaseTemplates::NewNoteFrom(int nid, int uid, int gid, const std::vector<std::string>& copies,
                                           bool received) {
    const std::string n = Markup::FormatInt(nid);
    const std::string u = Markup::FormatInt(uid);
    const std::string g = Markup::FormatInt(gid);
    // Finds a value by its note attribute: the row whose second name matches gives the index into
    // copies. For example, kBorder is in row 2, so copies[2] is returned, which is "2" when the
    // properties still have their defaults. An attribute missing from the table gives an empty
    // value.
    auto copy = [&](std::string_view attribute) -> std::string_view {
        const Attributes& list = NotePropertyCopies();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].second == attribute)
                return copies[i];
        return {};
    };
    // The attributes are split in two lists only so that the extra space can go between them;
    // together they form one tag. Keep kRemindTime first in the second list, as the space belongs
    // before it.
    const Attributes first = {
        {attr::note::kNid, n},
        {attr::note::kUid, u},
        {attr::note::kGid, g},
        {attr::note::kXPos, "100"},
        {attr::note::kYPos, "100"},
        {attr::note::kWidth, copy(attr::note::kWidth)},
        {attr::note::kHeight, copy(attr::note::kHeight)},
        {attr::note::kBorder, copy(attr::note::kBorder)},
        {attr::note::kAlpha, copy(attr::note::kAlpha)},
        {attr::note::kTitle, ""},
        {attr::note::kTitleFontType, copy(attr::note::kTitleFontType)},
        {attr::note::kTitleFontColor, copy(attr::note::kTitleFontColor)},
        {attr::note::kTitleBackColor, copy(attr::note::kTitleBackColor)},
        {attr::note::kBodyFontType, copy(attr::note::kBodyFontType)},
        {attr::note::kBodyFontColor, copy(attr::note::kBodyFontColor)},
        {attr::note::kBodyBackColor, copy(attr::note::kBodyBackColor)},
        {attr::note::kPriority, copy(attr::note::kPriority)},
        {attr::note::kIsTitle, "1"},
        {attr::note::kIsBody, "1"},
        {attr::note::kIsEdit, "1"},
        {attr::note::kIsTrans, copy(attr::note::kIsTrans)},
        {attr::note::kIsPassNote, "0"},
        {attr::note::kTime, "0"},
        {attr::note::kIsReminder, "0"},
    };
    const Attributes second = {
        {attr::note::kRemindTime, "0"},
        {attr::note::kRemindTime1, "0"},
        {attr::note::kRemindTime2, "0"},
        {attr::note::kRemindRepeat, "0"},
        {attr::note::kRemindRepeatTimes, "0"},
        {attr::note::kRemindRepeatInterval, "0"},
        {attr::note::kRemindRepeatInterval2, "0"},
        {attr::note::kRemindAction, "0"},
        {attr::note::kRemindFlashTimes, "0"},
        {attr::note::kRemindFlashInterval, "0"},
        {attr::note::kRemindWav, ""},
        {attr::note::kRemindExe, ""},
        {attr::note::kAttachedFiles, ""},
        {attr::note::kImagePath, copy(attr::note::kImagePath)},
        {attr::note::kIsDeleted, "0"},
        {attr::note::kIsAttachPanel, copy(attr::note::kIsAttachPanel)},
        {attr::note::kExpireTime, "0"},
        {attr::note::kDeleteTime, "0"},
        {attr::note::kIsHidden, "0"},
        {attr::note::kLogin, ""},
        {attr::note::kPassword, ""},
        {attr::note::kIsPassLocked, "0"},
        {attr::note::kSchedule, ""},
        {attr::note::kRepeatEach, "0"},
    };
    // OpenTag cannot be used here, since it has no way to put an extra space between two
    // attributes.
    std::string element = "<note";
    for (const auto& [attribute, value] : first)
        element += Markup::AttributeText(attribute, value);
    // New notes have always been written with two spaces before remindTime.
    element += ' ';
    for (const auto& [attribute, value] : second)
        element += Markup::AttributeText(attribute, value);
    // The mark is written last and only for received notes; other notes lack the attribute instead
    // of having it as "0".
    if (received)
        element += Markup::AttributeText(attr::note::kIsReceived, "1");
    // The body takes the place of the content in LeafElement: a break before it, and the end line
    // brings the break after it.
    element += ">\r\n";
    element += kEmptyBody;
    element += Markup::EndLine(attr::element::kNote);
    return element;
}

// The name is handed on as passed, so any change it needs must be made by the caller beforehand.
std::string DatabaseTemplates::NewFile(int fid, int type, std::string_view defusedName) {
    const std::string f = Markup::FormatInt(fid);
    const std::string t = Markup::FormatInt(type);
    return LeafElement(attr::element::kFile,
                       {{attr::file::kFid, f}, {attr::file::kType, t}, {attr::file::kName, defusedName}});
}

// Writes each contact attribute, with only the uid filled in. The gid is empty too, so the contact
// belongs to no group until one is set.
std::string DatabaseTemplates::NewContact(int uid) {
    const std::string id = Markup::FormatInt(uid);
    Attributes attributes;
    // The uid's view points into the local id, which outlives the list; the remaining attributes
    // get empty views.
    for (std::string_view name : ContactAttributes())
        attributes.emplace_back(name,
                                name == attr::contact::kUid ? std::string_view(id) : std::string_view());
    return LeafElement(attr::element::kUser, attributes);
}

// Address book groups have the same markup as note groups, so a change to NewGroup changes both
// databases.
std::string DatabaseTemplates::NewAddressGroup(int gid) {
    return NewGroup(gid);
}

} // namespace zarpine
