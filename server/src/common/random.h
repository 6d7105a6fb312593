#pragma once

#include <string>

namespace voyalto {

// URL-safe base64 of `bytes` random bytes from the operating system's generator.
std::string randomToken(std::size_t bytes);

// Lower-case hex of `bytes` random bytes; used for file names on disk.
std::string randomHex(std::size_t bytes);

// `length` characters drawn uniformly from `alphabet`.
std::string randomFromAlphabet(const std::string& alphabet, std::size_t length);

// Lower-case hex SHA-256 of `text`.
std::string sha256Hex(const std::string& text);

} // namespace voyalto
