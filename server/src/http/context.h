#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace voyalto {

class Database;
class MediaStore;
class LoginRateLimiter;
class KeyedLocks;
class WindowLimiter;

struct Config {
    std::filesystem::path dataDir;
    std::string bindAddress = "127.0.0.1";
    int port = 0; // 0: any free port
    std::int64_t quotaBytes = 1LL << 30;
    // Set when a TLS proxy fronts the service, so the session cookie never travels in the clear.
    bool secureCookies = false;
    // Decompression-bomb guard: images with more pixels than this are refused.
    std::int64_t maxImagePixels = 70'000'000;
    // The catalog content (countries.json, destinations/); loaded when the catalog is empty.
    std::filesystem::path contentDir = VOYALTO_DEFAULT_CONTENT_DIR;
    // Load the content again at start even when the catalog has it already.
    bool reloadCatalog = false;
    // Feedback and suggestions per remote address and hour; bots get no further.
    std::size_t submissionsPerHour = 10;
};

// What every route handler needs; owned by the Server, outliving all requests.
struct Context {
    Config config;
    Database& db;
    MediaStore& media;
    LoginRateLimiter& loginLimiter;
    KeyedLocks& locks;
    WindowLimiter& submissionLimiter;
};

} // namespace voyalto
