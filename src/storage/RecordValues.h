#pragma once

// The numbers that records hold for priorities, borders, security levels and
// the built-in users and groups, named once.

#include <string_view>

namespace zarpine {

// A note's window order (note attribute and property `priority`).
namespace priority {
enum Value : int { Low = 0, Normal = 1, High = 2 };
// "Low", "Normal" or "High"; nullptr for any other value.
constexpr const char* Name(int value) {
    constexpr const char* names[] = {"Low", "Normal", "High"};
    return value >= Low && value <= High ? names[value] : nullptr;
}
// The same for the stored text "0", "1" or "2" exactly.
constexpr const char* Name(std::string_view stored) {
    return stored.size() == 1 && stored[0] >= '0' && stored[0] <= '2' ? Name(stored[0] - '0') : nullptr;
}
} // namespace priority

// A note's border (`border`).
namespace border {
enum Value : int { Plain = 1, Thin3D = 2, Thick3D = 3 };
} // namespace border

// The program's security level (property `security`) and a note's lock level.
namespace security {
enum Value : int { Low = 0, Normal = 1, High = 2 };
} // namespace security

// What a user may do: the administrator manages users and settings, the guest
// owns what nobody else does.
namespace role {
enum Value : int { Administrator, Guest, User };
} // namespace role

// Users and groups that every database has.
namespace builtin {
inline constexpr int kAdminUid = 1;
inline constexpr int kGuestUid = 2;
inline constexpr int kMainGid = 1;
inline constexpr int kPasswordNoteGid = 2;

inline role::Value RoleOf(int uid) {
    return uid == kAdminUid ? role::Administrator : (uid == kGuestUid ? role::Guest : role::User);
}
} // namespace builtin

// The mark of the default notes group (`gDef`); every other group's is empty.
namespace gdef {
inline constexpr std::string_view kDefault = "default";
} // namespace gdef

// A note's alarm: its kind (`isReminder`), its actions (`remindAction`, a bit
// set) and the repeat count that never runs out (`remindRepeatTimes`).
namespace alarm {
enum Kind : int { None = 0, Reminder = 1, Scheduler = 2 };
inline constexpr int kPopup = 0x01;
inline constexpr int kFlash = 0x02;
inline constexpr int kSound = 0x04;
inline constexpr int kRun = 0x08;
inline constexpr int kShutDown = 0x10;
inline constexpr int kHardShutDown = 0x20;
inline constexpr int kBeep = 0x40;
inline constexpr int kReadNote = 0x80;
inline constexpr int kConstantly = 9999;
} // namespace alarm

} // namespace zarpine
