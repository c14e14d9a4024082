/*
 * Makes the stored text for a typed password and checks later attempts against it. Both directions
 * branch on the hash prefix, so hashes and plain values can sit side by side in one database, and
 * libsodium is started before either of them calls it.
 */
#include "storage/PasswordHash.h"

#include <sodium.h>

#include <algorithm>
#include <vector>

namespace zarpine {

namespace {

bool SodiumReady() {
    // sodium_init() gives 1 when the library is already running, so only a negative result is a
    // failure. The static runs it once, even with several threads.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

bool PasswordHash::IsHash(std::string_view stored) {
    // substr clamps the length, so a value shorter than the prefix simply compares unequal.
    return stored.substr(0, kPrefix.size()) == kPrefix;
}

std::string PasswordHash::StoredForm(std::string_view password) {
    if (password.empty() || IsHash(password))
        return std::string(password);
    if (!SodiumReady())
        return {};
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return std::string(out);
}

bool PasswordHash::Matches(std::string_view stored, std::string_view password) {
    if (IsHash(stored)) {
        // The array below needs one byte left for the terminating zero, because the verifier reads
        // a C string.
        if (!SodiumReady() || stored.size() >= crypto_pwhash_STRBYTES)
            return false;
        char hash[crypto_pwhash_STRBYTES] = {};
        stored.copy(hash, stored.size());
        return crypto_pwhash_str_verify(hash, password.data(), password.size()) == 0;
    }
    // A plain value: compare without an early exit, so the time does not tell
    // how many leading characters were right.
    if (!SodiumReady())
        return false;
    const std::size_t n = std::max(stored.size(), password.size());
    std::vector<unsigned char> a(n + 1, 0);
    std::vector<unsigned char> b(n + 1, 0);
    std::copy(stored.begin(), stored.end(), a.begin());
    std::copy(password.begin(), password.end(), b.begin());
    // Zero padding would make "a" equal to "a" followed by a zero byte, so the lengths must agree
    // too.
    const bool sameLength = stored.size() == password.size();
    return (sodium_memcmp(a.data(), b.data(), n + 1) == 0) && sameLength;
}

} // namespace zarpine
