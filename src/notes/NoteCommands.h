#pragma once

// Commands a note window receives, from its own menus, the tray window and the
// receiving side. The tray window's own are in TrayMessages.h.
namespace zarpine::notecmd {

inline constexpr unsigned kBringToFront = 343;
inline constexpr unsigned kTopMost = 616;
inline constexpr unsigned kStopAlarmSound = 748;
inline constexpr unsigned kBeginModal = 750;
inline constexpr unsigned kEndModal = 751;
inline constexpr unsigned kStoreBody = 752;
inline constexpr unsigned kRestoreGeometry = 757;
inline constexpr unsigned kTitleOnlyAtPlace = 758;
inline constexpr unsigned kReadAloud = 766;
inline constexpr unsigned kRefreshInfoTip = 10101;
inline constexpr unsigned kGoToNote = 10104;
inline constexpr unsigned kHideSelf = 10105;
inline constexpr unsigned kRemoveAlarm = 10107;

// Commands the title bar handles itself.
inline constexpr unsigned kTitleEdit = 311;
inline constexpr unsigned kTitleFont = 312;
inline constexpr unsigned kTitleFontColor = 313;
inline constexpr unsigned kTitleBackColor = 314;
inline constexpr unsigned kCommitTitleEdit = 10102;
inline constexpr unsigned kFinishTitleEdit = 10103;

// Entries of the note menus (the body's own are in BodyCommands.h).
inline constexpr unsigned kPriorityHigh = 319;
inline constexpr unsigned kPriorityNormal = 320;
inline constexpr unsigned kPriorityLow = 321;
inline constexpr unsigned kTransparency = 326;
inline constexpr unsigned kSetSize = 641;
inline constexpr unsigned kFitTitle = 322;
inline constexpr unsigned kFitBody = 323;
inline constexpr unsigned kMinSize = 324;
inline constexpr unsigned kMaxSize = 325;
inline constexpr unsigned kAlarmSet = 338;
inline constexpr unsigned kExpiration = 703;
inline constexpr unsigned kChangeGroup = 162;
inline constexpr unsigned kLockNote = 328;
inline constexpr unsigned kBorderPlain = 182;
inline constexpr unsigned kBorderThin = 183;
inline constexpr unsigned kBorderThick = 184;
inline constexpr unsigned kTitleOnly = 327;
inline constexpr unsigned kShowAttachPanel = 719;
inline constexpr unsigned kAttachFile = 720;
inline constexpr unsigned kAddUrl = 735;
inline constexpr unsigned kAssociateFiles = 727;
inline constexpr unsigned kAssociateWindows = 765;
inline constexpr unsigned kSendNote = 157;
inline constexpr unsigned kSaveNote = 705;
inline constexpr unsigned kSaveAsPicture = 741;
inline constexpr unsigned kDuplicateNote = 153;
inline constexpr unsigned kDeleteNote = 330;
inline constexpr unsigned kImportFile = 704;
inline constexpr unsigned kPrintNote = 329;
inline constexpr unsigned kUnlock = 339;
// The k-th attachment (files and web addresses) and the k-th link of a note.
inline constexpr unsigned kFirstAttachment = 62000;
inline constexpr unsigned kFirstLink = 63000;
inline constexpr unsigned kLastLink = 63999;

// From the tray window: the automatic lock was switched off, so a pending
// automatic lock (the note's timer 2) is dropped.
inline constexpr unsigned kStopAutoLock = 10108;

} // namespace zarpine::notecmd
