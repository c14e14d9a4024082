#pragma once

// Settings shared by the receiving and sending sides.
namespace zarpine::net {

inline constexpr int kDefaultPort = 905;
inline constexpr int kListenBacklog = 10;
// Time the tray window waits for a received note's window, in milliseconds.
inline constexpr int kNoteReadyWait = 180000;

} // namespace zarpine::net
