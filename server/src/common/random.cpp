/*
 * Draws bytes from libsodium's generator and encodes them as URL-safe base64, as hex or as
 * characters of a given alphabet, and hashes text with SHA-256 into hex; sodium_init must have run
 * before any of these.
 */
#include "common/random.h"

#include <sodium.h>
#include <vector>

namespace voyalto {

std::string randomToken(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    std::string out(sodium_base64_ENCODED_LEN(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING),
                    '\0');
    sodium_bin2base64(out.data(), out.size(), raw.data(), raw.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    // The encoded-length macro counts the terminating NUL, so the string is cut at the first NUL
    // to keep only the encoded characters.
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
}

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    // One byte beyond the 2 × bytes digits leaves room for the NUL that sodium_bin2hex writes;
    // popping it below leaves, for 16 bytes, exactly 32 digits.
    std::string out(bytes * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), raw.data(), raw.size());
    out.pop_back();
    return out;
}

std::string randomFromAlphabet(const std::string& alphabet, std::size_t length) {
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        // randombytes_uniform avoids the modulo bias of a plain remainder.
        out += alphabet[randombytes_uniform(static_cast<uint32_t>(alphabet.size()))];
    }
    return out;
}

std::string sha256Hex(const std::string& text) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    std::string out(sizeof digest * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), digest, sizeof digest);
    out.pop_back();
    return out;
}

} // namespace voyalto
