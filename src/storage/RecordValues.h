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

} // namespace zarpine
