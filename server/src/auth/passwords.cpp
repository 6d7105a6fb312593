/*
 * Checks, hashes and verifies passwords with libsodium's crypto_pwhash string format.
 * `passwordProblem` gates input before `hashPassword` runs. `verifyAgainstDummy` runs one real
 * verification against a hash made once, so a login for an unknown account takes as long as one
 * for a known account.
 */
#include "auth/passwords.h"

#include "http/messages.h"

#include <sodium.h>
#include <stdexcept>

namespace voyalto {

namespace {

constexpr std::size_t minCharacters = 8;
// Long enough for any passphrase, short enough that hashing stays cheap to ask for.
constexpr std::size_t maxBytes = 1024;

std::size_t codePoints(const std::string& text) {
    std::size_t count = 0;
    // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), which equals the number of
    // code points in valid UTF-8. Eight Greek letters take 16 bytes but count as 8, so they pass
    // the minimum.
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

} // namespace

std::optional<std::string> passwordProblem(const std::string& password) {
    // The byte limit is checked first, so oversized input is rejected without being scanned.
    if (password.size() > maxBytes)
        return messages::passwordTooLong;
    if (codePoints(password) < minCharacters)
        return messages::passwordTooShort;
    return std::nullopt;
}

std::string hashPassword(const std::string& password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("crypto_pwhash_str: out of memory");
    return out;
}

bool verifyPassword(const std::string& hash, const std::string& password) {
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void verifyAgainstDummy(const std::string& password) {
    // A function-local static, so the dummy hash is computed once, on the first call.
    static const std::string dummy = hashPassword("not a password anyone has");
    verifyPassword(dummy, password);
}

} // namespace voyalto
