#pragma once

// Message numbers and texts shared by the receiving and sending sides.
namespace zarpine::net {

// Posted to the tray window when a note file has been received
// (wParam: sender's IPv4 address in host byte order, lParam: receive number).
// Same number as the tray's kMsgNoteReceived.
inline constexpr unsigned kMsgNoteReceived = 10011;

// Note commands the receive handling sends to the new note.
inline constexpr int kCmdBringToFront = 343;
inline constexpr int kCmdReadAloud = 766;

inline constexpr int kDefaultPort = 905;
inline constexpr int kListenBacklog = 10;
// Time the tray window waits for a received note's window, in milliseconds.
inline constexpr int kNoteReadyWait = 180000;

} // namespace zarpine::net
