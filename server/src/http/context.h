#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace voyalto {

class Database;
class MediaStore;
class LoginRateLimiter;
class KeyedLocks;

struct Config {
    std::filesystem::path dataDir;
    std::string bindAddress = "127.0.0.1";
    int port = 0; // 0: any free port
    std::int64_t quotaBytes = 1LL << 30;
    // Set when a TLS proxy fronts the service, so the session cookie never travels in the clear.
    bool secureCookies = false;
    // Decompression-bomb guard: images with more pixels than this are refused.
    std::int64_t maxImagePixels = 70'000'000;
};

// What every route handler needs; owned by the Server, outliving all requests.
struct Context {
    Config config;
    Database& db;
    MediaStore& media;
    LoginRateLimiter& loginLimiter;
    KeyedLocks& locks;
};

} // namespace voyalto
