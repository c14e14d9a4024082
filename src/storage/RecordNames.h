/*
 * Gives the record names as compile-time views of string literals, sorted into one nested
 * namespace per kind of record. Nothing runs here: a reader or writer picks the namespace of the
 * record it handles and passes the constant on. The same text can stand in several namespaces,
 * such as "uid" in user, note and contact, so the qualifier is what tells a maintainer which
 * record is meant. The literals live as long as the program, so lists of these views can be kept
 * freely. Renaming a constant is harmless to files, but changing its text changes what is looked
 * up in them.
 */
#pragma once

// Every element and attribute name of the notes database and the address
// book, once. Readers and writers use these; a name written anywhere else
// would drift from the file layout that other copies of the program share.

#include <string_view>

namespace zarpine::attr {

// Elements of both files.
namespace element {
inline constexpr std::string_view kSticker = "sticker";
inline constexpr std::string_view kProperties = "properties";
// The plural and singular names, "users" and "user" here, differ by one letter and have the same
// type. Passing the wrong one compiles and shows only as a record that is not found.
inline constexpr std::string_view kUsers = "users";
inline constexpr std::string_view kGroups = "groups";
inline constexpr std::string_view kNotes = "notes";
inline constexpr std::string_view kUser = "user";
inline constexpr std::string_view kGroup = "group";
inline constexpr std::string_view kNote = "note";
inline constexpr std::string_view kFile = "file";
inline constexpr std::string_view kAddrBook = "addrbook";
} // namespace element

// The program-wide settings (the properties element), in file order.
namespace prop {
// Holds a security::Value, 0 for Low to 2 for High. The sequence of this block mirrors the file
// and the compiler does not check it, so a new name belongs at the place its attribute takes
// there.
inline constexpr std::string_view kSecurity = "security";
inline constexpr std::string_view kIsFirstRun = "isFirstRun";
// Spelled like note::kWidth, as are several names below and their counterparts in note. The
// constants are interchangeable to the compiler, but this one belongs to the properties element,
// so use the prop name there to keep the two records free to change apart.
inline constexpr std::string_view kWidth = "width";
inline constexpr std::string_view kHeight = "height";
// This name and the next two begin with a capital, unlike their neighbours. Comparing string views
// is case-sensitive, so "titleText" would not match "TitleText".
inline constexpr std::string_view kTitleDefaults = "TitleDefaults";
inline constexpr std::string_view kTitleText = "TitleText";
inline constexpr std::string_view kTitleOrder = "TitleOrder";
inline constexpr std::string_view kMinWidth = "minWidth";
inline constexpr std::string_view kMinHeight = "minHeight";
inline constexpr std::string_view kBodyFontColor = "bodyFontColor";
inline constexpr std::string_view kBodyBackColor = "bodyBackColor";
inline constexpr std::string_view kTitleFontColor = "titleFontColor";
inline constexpr std::string_view kTitleBackColor = "titleBackColor";
inline constexpr std::string_view kTitleFontType = "titleFontType";
inline constexpr std::string_view kBodyFontType = "bodyFontType";
inline constexpr std::string_view kTitleHeight = "titleHeight";
inline constexpr std::string_view kAlpha = "alpha";
inline constexpr std::string_view kIsTrans = "isTrans";
inline constexpr std::string_view kIsAttachPanel = "isAttachPanel";
inline constexpr std::string_view kIsRandomColors = "isRandomColors";
// "isAutoLock" and "autoLock" are two separate attributes; setting one does not touch the other.
inline constexpr std::string_view kIsAutoLock = "isAutoLock";
inline constexpr std::string_view kAutoLock = "autoLock";
// Holds a priority::Value. As stored text, "1" is turned into "Normal" by priority::Name, while
// "01" and "3" both give nullptr.
inline constexpr std::string_view kPriority = "priority";
// This text is also the beginning of "hkNewNoteGr", so a lookup has to compare whole names and not
// just their starts.
inline constexpr std::string_view kHkNewNote = "hkNewNote";
inline constexpr std::string_view kHkNewNoteGr = "hkNewNoteGr";
inline constexpr std::string_view kHkNewPassNote = "hkNewPassNote";
inline constexpr std::string_view kHkShowAll = "hkShowAll";
inline constexpr std::string_view kHkHideAll = "hkHideAll";
inline constexpr std::string_view kHkShowAttach = "hkShowAttach";
inline constexpr std::string_view kHkHelp = "hkHelp";
inline constexpr std::string_view kHkExit = "hkExit";
inline constexpr std::string_view kDefaultImagePath = "defaultImagePath";
inline constexpr std::string_view kDeleteMode = "deleteMode";
inline constexpr std::string_view kDeleteMax = "deleteMax";
inline constexpr std::string_view kBackupMode = "backupMode";
inline constexpr std::string_view kBackupMax = "backupMax";
inline constexpr std::string_view kAutoSave = "autoSave";
inline constexpr std::string_view kPassGenLen = "passGenLen";
inline constexpr std::string_view kPassGenLetters = "passGenLetters";
inline constexpr std::string_view kPassGenCapLetters = "passGenCapLetters";
inline constexpr std::string_view kPassGenDigits = "passGenDigits";
inline constexpr std::string_view kShowNotesMode = "showNotesMode";
// Capitalised, while "lastPort" below is not; the case is part of the name.
inline constexpr std::string_view kPort = "Port";
// An attribute of its own and not a shorthand for the two that follow, "lastIP" and "lastPC".
inline constexpr std::string_view kLastIPorPC = "lastIPorPC";
inline constexpr std::string_view kLastIP = "lastIP";
inline constexpr std::string_view kLastPC = "lastPC";
inline constexpr std::string_view kLastPort = "lastPort";
inline constexpr std::string_view kLastEmail = "lastEmail";
inline constexpr std::string_view kLastVia = "lastVia";
inline constexpr std::string_view kReceiveNotesMode = "receiveNotesMode";
inline constexpr std::string_view kUseNetSend = "useNetSend";
inline constexpr std::string_view kBeepWhen = "beepWhen";
inline constexpr std::string_view kReadWhen = "readWhen";
// The border values start at 1 (border::Plain) and end at 3, so a 0 names no border.
inline constexpr std::string_view kBorder = "border";
inline constexpr std::string_view kMove = "move";
inline constexpr std::string_view kHideAttach = "hideAttach";
inline constexpr std::string_view kIndependentDatabases = "independentDatabases";
} // namespace prop

// A user of the notes database.
namespace user {
// The numbers 1 and 2 are the built-in administrator and guest. builtin::RoleOf turns any other
// number, such as 3, into role::User.
inline constexpr std::string_view kUid = "uid";
inline constexpr std::string_view kLogin = "login";
// A user has "pass" where a note has "password". The two texts are not interchangeable, so looking
// for one on the other record finds nothing.
inline constexpr std::string_view kPass = "pass";
inline constexpr std::string_view kMaxNotes = "maxNotes";
} // namespace user

// A notes group; the address book's groups have the same attributes.
namespace group {
// In the notes database 1 is the main group and 2 the group of password notes, as builtin names
// them.
inline constexpr std::string_view kGid = "gid";
inline constexpr std::string_view kGName = "gName";
// A word and not a 0 or 1 flag: the default group holds gdef::kDefault, the text "default", and
// other groups hold an empty text. A test for "1" would find no default group.
inline constexpr std::string_view kGDef = "gDef";
} // namespace group

// A note, in template order.
namespace note {
inline constexpr std::string_view kNid = "nid";
// Spelled as in the user record, and gid below as in the group record. These are the note's links
// to those records, so a changed user or group number has to be changed here as well.
inline constexpr std::string_view kUid = "uid";
inline constexpr std::string_view kGid = "gid";
inline constexpr std::string_view kXPos = "xPos";
inline constexpr std::string_view kYPos = "yPos";
inline constexpr std::string_view kWidth = "width";
inline constexpr std::string_view kHeight = "height";
inline constexpr std::string_view kBorder = "border";
inline constexpr std::string_view kAlpha = "alpha";
inline constexpr std::string_view kTitle = "title";
inline constexpr std::string_view kTitleFontType = "titleFontType";
inline constexpr std::string_view kTitleFontColor = "titleFontColor";
inline constexpr std::string_view kTitleBackColor = "titleBackColor";
inline constexpr std::string_view kBodyFontType = "bodyFontType";
inline constexpr std::string_view kBodyFontColor = "bodyFontColor";
inline constexpr std::string_view kBodyBackColor = "bodyBackColor";
inline constexpr std::string_view kPriority = "priority";
inline constexpr std::string_view kIsTitle = "isTitle";
inline constexpr std::string_view kIsBody = "isBody";
inline constexpr std::string_view kIsEdit = "isEdit";
inline constexpr std::string_view kIsTrans = "isTrans";
inline constexpr std::string_view kIsPassNote = "isPassNote";
inline constexpr std::string_view kTime = "time";
// Despite the prefix this is not a yes or no: it holds an alarm::Kind, 0 for None, 1 for Reminder
// and 2 for Scheduler. Testing for non-zero takes in schedulers as well as reminders.
inline constexpr std::string_view kIsReminder = "isReminder";
inline constexpr std::string_view kRemindTime = "remindTime";
// "remindTime", "remindTime1" and "remindTime2" are three attributes, and the same goes for the
// two repeat intervals below. A matcher that stops at the shorter name would confuse them.
inline constexpr std::string_view kRemindTime1 = "remindTime1";
inline constexpr std::string_view kRemindTime2 = "remindTime2";
inline constexpr std::string_view kRemindRepeat = "remindRepeat";
// The value 9999, alarm::kConstantly, stands for no end, so code that counts repeats has to test
// for it before treating the value as a number.
inline constexpr std::string_view kRemindRepeatTimes = "remindRepeatTimes";
inline constexpr std::string_view kRemindRepeatInterval = "remindRepeatInterval";
inline constexpr std::string_view kRemindRepeatInterval2 = "remindRepeatInterval2";
// A sum of alarm bits. Popup with sound is 0x01 | 0x04 = 5, which equals neither constant, so test
// single actions with & and not with ==.
inline constexpr std::string_view kRemindAction = "remindAction";
inline constexpr std::string_view kRemindFlashTimes = "remindFlashTimes";
inline constexpr std::string_view kRemindFlashInterval = "remindFlashInterval";
inline constexpr std::string_view kRemindWav = "remindWav";
inline constexpr std::string_view kRemindExe = "remindExe";
inline constexpr std::string_view kAttachedFiles = "attachedFiles";
inline constexpr std::string_view kImagePath = "imagePath";
inline constexpr std::string_view kIsDeleted = "isDeleted";
inline constexpr std::string_view kIsAttachPanel = "isAttachPanel";
inline constexpr std::string_view kExpireTime = "expireTime";
inline constexpr std::string_view kDeleteTime = "deleteTime";
inline constexpr std::string_view kIsHidden = "isHidden";
// Same text as user::kLogin on a different record; note::kPassword next to it has no such twin,
// since the user's is "pass".
inline constexpr std::string_view kLogin = "login";
inline constexpr std::string_view kPassword = "password";
inline constexpr std::string_view kIsPassLocked = "isPassLocked";
inline constexpr std::string_view kSchedule = "schedule";
inline constexpr std::string_view kRepeatEach = "repeatEach";
// Not in the template: a received note has it after every other attribute,
// set; readers that do not know it skip it.
inline constexpr std::string_view kIsReceived = "isReceived";
} // namespace note

// An attachment of a note.
namespace file {
inline constexpr std::string_view kFid = "fid";
inline constexpr std::string_view kType = "type";
// A bare "name" says little by itself, so keep the file qualifier where this is used; groups have
// "gName" instead.
inline constexpr std::string_view kName = "name";
} // namespace file

// A contact of the address book, in file order.
namespace contact {
// Same text as user::kUid, but on a contact. The built-in numbers and RoleOf are written for users
// of the notes database and say nothing about this one.
inline constexpr std::string_view kUid = "uid";
inline constexpr std::string_view kGid = "gid";
inline constexpr std::string_view kFirstName = "firstName";
inline constexpr std::string_view kLastName = "lastName";
inline constexpr std::string_view kNickName = "nickName";
// One of three mail attributes of a contact; "hEmail" and "bEmail" below are stored apart from it.
inline constexpr std::string_view kEmail = "email";
inline constexpr std::string_view kPcName = "pcName";
inline constexpr std::string_view kPcIP = "pcIP";
inline constexpr std::string_view kPcPort = "pcPort";
// Here "notes" is an attribute of a contact, while element::kNotes is the element with the same
// text.
inline constexpr std::string_view kNotes = "notes";
// The h and b names share nine endings, from Addr to Www, so only the first letter separates
// "hZip" from "bZip". The two runs do not line up one to one: "hMobile" has no b twin, and "bJob"
// no h twin, so neither can be derived by swapping the letter.
inline constexpr std::string_view kHAddr = "hAddr";
inline constexpr std::string_view kHCity = "hCity";
inline constexpr std::string_view kHState = "hState";
inline constexpr std::string_view kHZip = "hZip";
inline constexpr std::string_view kHCountry = "hCountry";
inline constexpr std::string_view kHEmail = "hEmail";
inline constexpr std::string_view kHPhone = "hPhone";
inline constexpr std::string_view kHMobile = "hMobile";
inline constexpr std::string_view kHFax = "hFax";
inline constexpr std::string_view kHWww = "hWww";
inline constexpr std::string_view kBCompany = "bCompany";
inline constexpr std::string_view kBAddr = "bAddr";
inline constexpr std::string_view kBCity = "bCity";
inline constexpr std::string_view kBState = "bState";
inline constexpr std::string_view kBZip = "bZip";
inline constexpr std::string_view kBCountry = "bCountry";
inline constexpr std::string_view kBJob = "bJob";
inline constexpr std::string_view kBDepartment = "bDepartment";
inline constexpr std::string_view kBOffice = "bOffice";
inline constexpr std::string_view kBEmail = "bEmail";
inline constexpr std::string_view kBPhone = "bPhone";
inline constexpr std::string_view kBFax = "bFax";
// Not a variant spelling of "bPhone": both exist, and each holds its own value.
inline constexpr std::string_view kBIPPhone = "bIPPhone";
inline constexpr std::string_view kBWww = "bWww";
inline constexpr std::string_view kPSpouse = "pSpouse";
inline constexpr std::string_view kPChildren = "pChildren";
inline constexpr std::string_view kPGender = "pGender";
// "pBCheck" and "pACheck" differ in one letter, and swapping them compiles. Each stands directly
// before the date name that shares its letter, "pBirthday" and "pAnniversary".
inline constexpr std::string_view kPBCheck = "pBCheck";
inline constexpr std::string_view kPBirthday = "pBirthday";
inline constexpr std::string_view kPACheck = "pACheck";
inline constexpr std::string_view kPAnniversary = "pAnniversary";
} // namespace contact

} // namespace zarpine::attr
