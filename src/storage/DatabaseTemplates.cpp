#include "storage/DatabaseTemplates.h"

#include "storage/Markup.h"

#include <algorithm>

namespace zarpine {

namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += "\r\n";
        out += lines[i];
    }
    return out;
}

std::string OpenTag(std::string_view name, const DatabaseTemplates::Attributes& attributes) {
    std::string tag = "<";
    tag += name;
    for (const auto& [attribute, value] : attributes)
        tag += Markup::AttributeText(attribute, value);
    tag += '>';
    return tag;
}

} // namespace

const DatabaseTemplates::Attributes& DatabaseTemplates::DefaultProperties() {
    static const Attributes properties = {
        {"security", "0"},
        {"isFirstRun", "1"},
        {"width", "230"},
        {"height", "175"},
        {"TitleDefaults", "1"},
        {"TitleText", ""},
        {"TitleOrder", "0"},
        {"minWidth", "100"},
        {"minHeight", "50"},
        {"bodyFontColor", "0"},
        {"bodyBackColor", "8960507"},
        {"titleFontColor", "0"},
        {"titleBackColor", "12967678"},
        {"titleFontType", "8====yaaaaaaaaaaaaaaaEaAaaB=aaaaayeAesCznlCwaByaaaaaaBQppqak6QeaKDEeafBvcqbkAGO3"},
        {"bodyFontType", "8====yaaaaaaaaaaaaaaaEaAaaaaaaaaayeAesCznlCwaByaaaaaaBQppqak6QeaKDEeafBvcqbkAGO3"},
        {"titleHeight", "16"},
        {"alpha", "150"},
        {"isTrans", "0"},
        {"isAttachPanel", "0"},
        {"isRandomColors", "1"},
        {"isAutoLock", "0"},
        {"autoLock", "0"},
        {"priority", "2"},
        {"hkNewNote", "5111814"},
        {"hkNewNoteGr", "4653062"},
        {"hkNewPassNote", "5242886"},
        {"hkShowAll", "5439494"},
        {"hkHideAll", "4718598"},
        {"hkShowAttach", "4259846"},
        {"hkHelp", "7340038"},
        {"hkExit", "4521990"},
        {"defaultImagePath", ""},
        {"deleteMode", "1"},
        {"deleteMax", "10"},
        {"backupMode", "1"},
        {"backupMax", "10"},
        {"autoSave", "15"},
        {"passGenLen", "9"},
        {"passGenLetters", "1"},
        {"passGenCapLetters", "1"},
        {"passGenDigits", "1"},
        {"showNotesMode", "0"},
        {"Port", "905"},
        {"lastIPorPC", "0"},
        {"lastIP", "0"},
        {"lastPC", ""},
        {"lastPort", "905"},
        {"lastEmail", ""},
        {"lastVia", "1"},
        {"receiveNotesMode", "2"},
        {"useNetSend", "0"},
        {"beepWhen", "1"},
        {"readWhen", "1"},
        {"border", "2"},
        {"move", "1"},
        {"hideAttach", "1"},
        {"independentDatabases", "1"},
    };
    return properties;
}

const DatabaseTemplates::Attributes& DatabaseTemplates::NotePropertyCopies() {
    static const Attributes copies = {
        {"width", "width"},
        {"height", "height"},
        {"border", "border"},
        {"alpha", "alpha"},
        {"titleFontType", "titleFontType"},
        {"titleFontColor", "titleFontColor"},
        {"titleBackColor", "titleBackColor"},
        {"bodyFontType", "bodyFontType"},
        {"bodyFontColor", "bodyFontColor"},
        {"bodyBackColor", "bodyBackColor"},
        {"priority", "priority"},
        {"isTrans", "isTrans"},
        {"defaultImagePath", "imagePath"},
        {"isAttachPanel", "isAttachPanel"},
    };
    return copies;
}

const std::vector<std::string_view>& DatabaseTemplates::ContactAttributes() {
    static const std::vector<std::string_view> names = {
        "uid",       "gid",     "firstName", "lastName",  "nickName", "email",       "pcName",
        "pcIP",      "pcPort",  "notes",     "hAddr",     "hCity",    "hState",      "hZip",
        "hCountry",  "hEmail",  "hPhone",    "hMobile",   "hFax",     "hWww",        "bCompany",
        "bAddr",     "bCity",   "bState",    "bZip",      "bCountry", "bJob",        "bDepartment",
        "bOffice",   "bEmail",  "bPhone",    "bFax",      "bIPPhone", "bWww",        "pSpouse",
        "pChildren", "pGender", "pBCheck",   "pBirthday", "pACheck",  "pAnniversary"};
    return names;
}

std::string DatabaseTemplates::LeafElement(std::string_view name, const Attributes& attributes,
                                           std::string_view content) {
    // The end line begins with its own CR LF, so an empty element is three lines.
    std::string element = OpenTag(name, attributes);
    if (!content.empty()) {
        element += "\r\n";
        element += content;
    }
    element += Markup::EndLine(name);
    return element;
}

std::string DatabaseTemplates::DefaultNotesDatabase(std::string_view adminPass) {
    std::vector<std::string> lines;
    lines.push_back("<sticker>");
    lines.push_back(OpenTag("properties", DefaultProperties()));
    lines.push_back(std::string(Markup::kEndMarker));
    lines.push_back("</properties>");
    lines.push_back("<users>");
    lines.push_back(
        LeafElement("user", {{"uid", "1"}, {"login", "admin"}, {"pass", adminPass}, {"maxNotes", "50"}}));
    lines.push_back(
        LeafElement("user", {{"uid", "2"}, {"login", "guest"}, {"pass", ""}, {"maxNotes", "50"}}));
    lines.push_back(std::string(Markup::kEndMarker));
    lines.push_back("</users>");
    lines.push_back("<groups>");
    lines.push_back(LeafElement("group", {{"gid", "1"}, {"gName", "main"}, {"gDef", "default"}}));
    lines.push_back(LeafElement("group", {{"gid", "2"}, {"gName", "password note"}, {"gDef", ""}}));
    lines.push_back(std::string(Markup::kEndMarker));
    lines.push_back("</groups>");
    lines.push_back("<notes>");
    lines.push_back(std::string(Markup::kEndMarker));
    lines.push_back("</notes>");
    lines.push_back(std::string(Markup::kEndMarker));
    lines.push_back("</sticker>");
    return Join(lines);
}

std::string DatabaseTemplates::DefaultAddressBook() {
    std::vector<std::string> lines;
    lines.push_back("<addrbook>");
    lines.push_back("<groups>");
    lines.push_back(LeafElement("group", {{"gid", "1"}, {"gName", "main"}, {"gDef", "default"}}));
    lines.push_back(std::string(Markup::kEndMarker));
    lines.push_back("</groups>");
    lines.push_back("<users>");
    lines.push_back(std::string(Markup::kEndMarker));
    lines.push_back("</users>");
    lines.push_back(std::string(Markup::kEndMarker));
    lines.push_back("</addrbook>");
    return Join(lines);
}

std::string DatabaseTemplates::NewUser(int uid) {
    const std::string id = Markup::FormatInt(uid);
    return LeafElement("user", {{"uid", id}, {"login", ""}, {"pass", ""}, {"maxNotes", "10"}});
}

std::string DatabaseTemplates::NewGroup(int gid) {
    const std::string id = Markup::FormatInt(gid);
    return LeafElement("group", {{"gid", id}, {"gName", ""}, {"gDef", ""}});
}

std::string DatabaseTemplates::NewNoteFrom(int nid, int uid, int gid, const std::vector<std::string>& copies,
                                           bool received) {
    const std::string n = Markup::FormatInt(nid);
    const std::string u = Markup::FormatInt(uid);
    const std::string g = Markup::FormatInt(gid);
    auto copy = [&](std::string_view attribute) -> std::string_view {
        const Attributes& list = NotePropertyCopies();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].second == attribute)
                return copies[i];
        return {};
    };
    const Attributes first = {
        {"nid", n},
        {"uid", u},
        {"gid", g},
        {"xPos", "100"},
        {"yPos", "100"},
        {"width", copy("width")},
        {"height", copy("height")},
        {"border", copy("border")},
        {"alpha", copy("alpha")},
        {"title", ""},
        {"titleFontType", copy("titleFontType")},
        {"titleFontColor", copy("titleFontColor")},
        {"titleBackColor", copy("titleBackColor")},
        {"bodyFontType", copy("bodyFontType")},
        {"bodyFontColor", copy("bodyFontColor")},
        {"bodyBackColor", copy("bodyBackColor")},
        {"priority", copy("priority")},
        {"isTitle", "1"},
        {"isBody", "1"},
        {"isEdit", "1"},
        {"isTrans", copy("isTrans")},
        {"isPassNote", "0"},
        {"time", "0"},
        {"isReminder", "0"},
    };
    const Attributes second = {
        {"remindTime", "0"},
        {"remindTime1", "0"},
        {"remindTime2", "0"},
        {"remindRepeat", "0"},
        {"remindRepeatTimes", "0"},
        {"remindRepeatInterval", "0"},
        {"remindRepeatInterval2", "0"},
        {"remindAction", "0"},
        {"remindFlashTimes", "0"},
        {"remindFlashInterval", "0"},
        {"remindWav", ""},
        {"remindExe", ""},
        {"attachedFiles", ""},
        {"imagePath", copy("imagePath")},
        {"isDeleted", "0"},
        {"isAttachPanel", copy("isAttachPanel")},
        {"expireTime", "0"},
        {"deleteTime", "0"},
        {"isHidden", "0"},
        {"login", ""},
        {"password", ""},
        {"isPassLocked", "0"},
        {"schedule", ""},
        {"repeatEach", "0"},
    };
    std::string element = "<note";
    for (const auto& [attribute, value] : first)
        element += Markup::AttributeText(attribute, value);
    // New notes have always been written with two spaces before remindTime.
    element += ' ';
    for (const auto& [attribute, value] : second)
        element += Markup::AttributeText(attribute, value);
    if (received)
        element += Markup::AttributeText(kReceivedAttribute, "1");
    element += ">\r\n";
    element += kEmptyBody;
    element += Markup::EndLine("note");
    return element;
}

std::string DatabaseTemplates::NewFile(int fid, int type, std::string_view defusedName) {
    const std::string f = Markup::FormatInt(fid);
    const std::string t = Markup::FormatInt(type);
    return LeafElement("file", {{"fid", f}, {"type", t}, {"name", defusedName}});
}

std::string DatabaseTemplates::NewContact(int uid) {
    const std::string id = Markup::FormatInt(uid);
    Attributes attributes;
    for (std::string_view name : ContactAttributes())
        attributes.emplace_back(name, name == "uid" ? std::string_view(id) : std::string_view());
    return LeafElement("user", attributes);
}

std::string DatabaseTemplates::NewAddressGroup(int gid) {
    return NewGroup(gid);
}

} // namespace zarpine
