// voyalto-server: the Voyalto service. Usage:
//   voyalto-server --data-dir DIR --port N [--bind ADDR] [--quota-bytes N] [--secure-cookies]
//                  [--content-dir DIR] [--reload-catalog]

#include "http/server.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

void usage() {
    std::fprintf(stderr, "usage: voyalto-server --data-dir DIR --port N [--bind ADDR] "
                         "[--quota-bytes N] [--secure-cookies] [--content-dir DIR] "
                         "[--reload-catalog]\n");
}

bool parseArgs(int argc, char** argv, voyalto::Config& config) {
    bool havePort = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--data-dir" && hasValue) {
            config.dataDir = argv[++i];
        } else if (arg == "--port" && hasValue) {
            config.port = std::stoi(argv[++i]);
            havePort = config.port >= 0 && config.port <= 65535;
        } else if (arg == "--bind" && hasValue) {
            config.bindAddress = argv[++i];
        } else if (arg == "--quota-bytes" && hasValue) {
            config.quotaBytes = std::stoll(argv[++i]);
            if (config.quotaBytes < 0)
                return false;
        } else if (arg == "--secure-cookies") {
            config.secureCookies = true;
        } else if (arg == "--content-dir" && hasValue) {
            config.contentDir = argv[++i];
        } else if (arg == "--reload-catalog") {
            config.reloadCatalog = true;
        } else {
            return false;
        }
    }
    return !config.dataDir.empty() && havePort;
}

} // namespace

int main(int argc, char** argv) {
    voyalto::Config config;
    try {
        if (!parseArgs(argc, argv, config)) {
            usage();
            return 2;
        }
    } catch (const std::exception&) {
        usage();
        return 2;
    }

    // Signals are taken by one waiting thread rather than an async handler, so stopping runs as
    // ordinary code. Blocked before any other thread starts, so every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        voyalto::Server::initLibraries(argv[0]);
        voyalto::Server server(config);
        const int port = server.bind();
        std::fprintf(stderr, "listening on %s:%d\n", config.bindAddress.c_str(), port);

        std::thread waiter([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            std::fprintf(stderr, "stopping on signal %d\n", signal);
            server.stop();
        });
        server.run();
        // run() can also end without a signal (the socket failed); wake the waiter then.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
        std::fprintf(stderr, "stopped\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "voyalto-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
