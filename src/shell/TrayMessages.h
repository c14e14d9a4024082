#pragma once

// Messages and commands the tray window receives.
namespace zarpine::tray {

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

inline constexpr unsigned kCmdExit = 310;

} // namespace zarpine::tray
