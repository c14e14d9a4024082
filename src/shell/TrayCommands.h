#pragma once

// Command ids of the tray menu.
namespace zarpine::cmd {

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
inline constexpr int kShowHideFirst = 60000;
inline constexpr int kGotoFirst = 61000;

// Internal commands.
inline constexpr int kSecurityChanged = 10100;
inline constexpr int kStopAutoLockTimers = 10108;
inline constexpr int kRefreshTrayIcon = 10109;
inline constexpr int kReadAloudStarted = 10111;
inline constexpr int kReadAloudEnded = 10112;

} // namespace zarpine::cmd
