#pragma once

// The program's picture numbers: windows, boxes and menus name their pictures
// by these, and the resources hold one picture per number.
namespace zarpine::picture {

// Windows and boxes.
inline constexpr int kWindow = 199;
inline constexpr int kProgram = 200;
inline constexpr int kTrayNormal = 201;
inline constexpr int kTrayHidden = 202;
inline constexpr int kExclamation = 205;
inline constexpr int kQuestion = 206;

// Title bar buttons.
inline constexpr int kUnlockedPadlock = 50;
inline constexpr int kLockedPadlock = 51;
inline constexpr int kQuill = 53;
inline constexpr int kPriorityNormal = 54;
inline constexpr int kPriorityLow = 55;
inline constexpr int kPriorityHigh = 56;
inline constexpr int kUnlockedPencil = 57;
inline constexpr int kLockedPencil = 58;
inline constexpr int kBell = 59;
inline constexpr int kClock = 625;
inline constexpr int kSpeaker = 663;

// Tray menu: a note shown or hidden, with or without attachments.
inline constexpr int kNoteShown = 63;
inline constexpr int kAttachedNoteShown = 64;
inline constexpr int kNoteHidden = 65;
inline constexpr int kAttachedNoteHidden = 66;
inline constexpr int kAbout = 642;
inline constexpr int kDeleteNotes = 643;
inline constexpr int kExit = 644;
inline constexpr int kHelp = 645;
inline constexpr int kProperties = 646;
inline constexpr int kNotes = 649;
inline constexpr int kRecycleBin = 650;
inline constexpr int kSearch = 652;
inline constexpr int kExport = 654;
inline constexpr int kImport = 657;
inline constexpr int kAddressBook = 659;
inline constexpr int kNotesGroups = 660;
inline constexpr int kCheckVersion = 662;
inline constexpr int kSaveAll = 665;

// The attach panel's entry kinds.
inline constexpr int kAttached = 62;          // a page with an arrow pointing left
inline constexpr int kLinked = 61;            // a page with an arrow pointing right
inline constexpr int kAttachedAndLinked = 67; // a page with a double arrow

} // namespace zarpine::picture
