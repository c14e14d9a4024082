#pragma once

// Everything the tray window receives: its messages, which notes, the
// receiving server and other instances send it, and its commands (the tray
// menu's entries and the internal ones). Every sender uses these names.
namespace zarpine::tray {

// Messages.
inline constexpr unsigned kMsgTrayIcon = 10001;      // tray icon click; also from a second start
inline constexpr unsigned kMsgDeleteNote = 10002;    // a note deleting itself (lParam: window)
inline constexpr unsigned kMsgHideNote = 10003;      // wParam: note id
inline constexpr unsigned kMsgUserDeleted = 10004;   // wParam: delete notes, lParam: user id
inline constexpr unsigned kMsgUserModified = 10005;  // lParam: user id
inline constexpr unsigned kMsgNoteReceived = 10011;  // posted by the receiving server
inline constexpr unsigned kMsgRestoreNote = 10012;   // wParam: note id
inline constexpr unsigned kMsgDeleteNoteId = 10013;  // wParam: note id
inline constexpr unsigned kMsgShowNote = 10015;      // wParam: note id
inline constexpr unsigned kMsgDuplicateNote = 10017; // lParam: source note id
inline constexpr unsigned kMsgAutoSaveChanged = 10019;

inline constexpr unsigned kTrayIconId = 10206;
// Mouse messages carried in lParam of kMsgTrayIcon.
inline constexpr long kMouseRightDown = 516;
inline constexpr long kMouseLeftDoubleClick = 515;

// Entries of the tray menu.
inline constexpr int kAdministrativeTools = 300;
inline constexpr int kDefaultSettings = 301;
inline constexpr int kNewNote = 302;
inline constexpr int kShowAllEntry = 305;
inline constexpr int kHideAllEntry = 306;
inline constexpr int kAbout = 307;
inline constexpr int kHelp = 308;
inline constexpr int kExit = 310;
inline constexpr int kSearch = 632;
inline constexpr int kImport = 633;
inline constexpr int kExport = 634;
inline constexpr int kNotesGroups = 638;
inline constexpr int kAddressBook = 639;
inline constexpr int kNewNoteInGroup = 655;
inline constexpr int kSaveAll = 664;
inline constexpr int kShowAllNotes = 666;
inline constexpr int kHideAllNotes = 667;
inline constexpr int kCascade = 669;
inline constexpr int kMinimizeAll = 670;
inline constexpr int kRecycleBin = 717;
inline constexpr int kDeleteNotes = 740;
inline constexpr int kCheckVersion = 742;
// The k-th registered note in "Show/Hide" and in "Goto".
inline constexpr int kShowHideFirst = 60000;
inline constexpr int kGotoFirst = 61000;

// Internal commands.
inline constexpr unsigned kSecurityChanged = 10100;
inline constexpr unsigned kStopAutoLockTimers = 10108;
inline constexpr unsigned kRefreshTrayIcon = 10109;
inline constexpr unsigned kReadAloudStarted = 10111;
inline constexpr unsigned kReadAloudEnded = 10112;

// Global hot keys of the tray window.
inline constexpr int kHotKeyNewNote = 70;
inline constexpr int kHotKeyNewNoteGr = 71;
inline constexpr int kHotKeyShowAll = 72;
inline constexpr int kHotKeyHideAll = 73;
inline constexpr int kHotKeyHelp = 74;
inline constexpr int kHotKeyExit = 75;
inline constexpr int kHotKeyShowAttach = 76;

} // namespace zarpine::tray
