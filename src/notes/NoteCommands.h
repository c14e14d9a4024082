#pragma once

// Commands a note window receives, and those it sends to the tray window.
namespace zarpine::notecmd {

inline constexpr unsigned kBringToFront = 343;
inline constexpr unsigned kTopMost = 616;
inline constexpr unsigned kStopAlarmSound = 748;
inline constexpr unsigned kBeginModal = 750;
inline constexpr unsigned kEndModal = 751;
inline constexpr unsigned kStoreBody = 752;
inline constexpr unsigned kRestoreGeometry = 757;
inline constexpr unsigned kTitleOnlyAtPlace = 758;
inline constexpr unsigned kRefreshInfoTip = 10101;
inline constexpr unsigned kGoToNote = 10104;
inline constexpr unsigned kHideSelf = 10105;

// To the tray window.
inline constexpr unsigned kTrayDeleteNote = 10002;
inline constexpr unsigned kTrayDuplicateNote = 10017;
inline constexpr unsigned kTrayRefreshIcon = 10109;

} // namespace zarpine::notecmd
