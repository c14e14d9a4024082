/*
 * Holds the ids CBody::HandleCommand switches on: it returns true for these, even while the note
 * is closing, and false for others. They must stay distinct, being case labels of one switch.
 */
#pragma once

// Commands of the note window that the body carries out.
namespace zarpine::bodycmd {

inline constexpr int kEdit = 315;
inline constexpr int kFont = 316;
inline constexpr int kFontColor = 317;
inline constexpr int kBackgroundColor = 318;
inline constexpr int kParagraph = 185;
inline constexpr int kBackgroundImage = 731;
inline constexpr int kBackgroundReset = 734;
inline constexpr int kUndo = 331;
inline constexpr int kRedo = 332;
inline constexpr int kCut = 333;
inline constexpr int kCopy = 334;
inline constexpr int kPaste = 335;
inline constexpr int kPastePlainText = 173;
inline constexpr int kDelete = 336;
inline constexpr int kSelectAll = 337;

} // namespace zarpine::bodycmd
