#pragma once

#include <string>
#include <string_view>

namespace zarpine {

// The stored form of user passwords: an Argon2id hash string (libsodium,
// interactive limits) with its own salt. Databases of earlier versions hold
// the password itself; the hash prefix tells the two apart.
class PasswordHash {
public:
    static constexpr std::string_view kPrefix = "$argon2id$";

    static bool IsHash(std::string_view stored);
    // The stored form of a typed password. The empty password stays empty
    // (the guest's), and a value that already is a hash is kept, so a hash
    // copied from another database is not hashed twice. Empty on failure of
    // the hash function (out of memory).
    static std::string StoredForm(std::string_view password);
    // Whether the typed password matches the stored value: a hash is
    // verified, a plain value of an old database is compared in constant time.
    static bool Matches(std::string_view stored, std::string_view password);
};

} // namespace zarpine
