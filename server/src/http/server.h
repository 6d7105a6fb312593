#pragma once

#include "http/context.h"

#include <memory>

namespace voyalto {

class Database;

// The whole service: database, media folder and HTTP endpoints, wired once.
class Server {
public:
    // Opens (and migrates) the database in config.dataDir; creates the folders it needs.
    explicit Server(Config config);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds the listening socket and returns its port (the chosen one when config.port is 0).
    int bind();
    // Serves until stop(); returns once in-flight requests have finished.
    void run();
    void stop();

    // Process-wide start of libsodium and libvips; call once before the first Server.
    static void initLibraries(const char* argv0);

    Database& database();
    const Config& config() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace voyalto
