#include "http/server.h"

#include "albums/album_routes.h"
#include "auth/auth_routes.h"
#include "auth/rate_limiter.h"
#include "catalog/catalog_loader.h"
#include "catalog/catalog_routes.h"
#include "common/keyed_locks.h"
#include "common/window_limiter.h"
#include "db/database.h"
#include "http/http_error.h"
#include "http/messages.h"
#include "http/request_util.h"
#include "media/image_ops.h"
#include "media/media_routes.h"
#include "media/media_store.h"
#include "planner/planner_routes.h"
#include "trips/trip_routes.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <httplib.h>
#include <sodium.h>
#include <stdexcept>

namespace voyalto {

namespace {

// Every JSON request is small; only the upload endpoints take files.
constexpr std::size_t maxJsonBodyBytes = 1u << 20;
// How long a connection may sit idle between requests before the service closes it.
constexpr time_t keepAliveTimeoutSeconds = 1;

using Clock = std::chrono::steady_clock;
// Each connection is served start to finish by one pool thread, so the pre-routing handler and
// the logger of one request meet on the same thread.
thread_local Clock::time_point requestStart{};

bool isUploadRoute(const httplib::Request& req) {
    return req.method == "POST" &&
           (req.path == "/api/trip-photos.php" || req.path == "/api/user-photos.php");
}

httplib::Server::HandlerResponse refuse(httplib::Response& res, int status, const char* message) {
    // The body was not read, so the connection cannot carry another request.
    res.set_header("Connection", "close");
    sendError(res, status, message);
    return httplib::Server::HandlerResponse::Handled;
}

// Runs before the library reads a body: anything we would not accept is refused while it is
// still on the wire. The library would otherwise inflate compressed bodies and read chunked
// ones without bound.
httplib::Server::HandlerResponse checkBeforeBody(const httplib::Request& req,
                                                 httplib::Response& res) {
    requestStart = Clock::now();
    if (!req.path.starts_with("/api/media/"))
        takeRanges(req);
    if (req.has_header("Content-Encoding") || req.has_header("Transfer-Encoding"))
        return refuse(res, 415, messages::encodingUnsupported);
    const bool takesBody = req.method == "POST" || req.method == "PUT" || req.method == "PATCH";
    if (!req.has_header("Content-Length"))
        return takesBody ? refuse(res, 411, messages::lengthRequired)
                         : httplib::Server::HandlerResponse::Unhandled;
    const auto text = req.get_header_value("Content-Length");
    std::size_t length = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (ec != std::errc() || end != text.data() + text.size() ||
        req.get_header_value_count("Content-Length") != 1)
        return refuse(res, 400, messages::badJson);
    if (length > (isUploadRoute(req) ? maxUploadBodyBytes : maxJsonBodyBytes))
        return refuse(res, 413, messages::bodyTooLarge);
    return httplib::Server::HandlerResponse::Unhandled;
}

// Media URLs are capabilities: keep them out of the log.
std::string loggablePath(const std::string& path) {
    constexpr std::string_view media = "/api/media/";
    if (path.starts_with(media) && path.size() > media.size() + 4)
        return path.substr(0, media.size() + 4) + "...";
    return path;
}

void logRequest(const httplib::Request& req, const httplib::Response& res) {
    const auto start = std::exchange(requestStart, Clock::time_point{});
    const auto ms = start == Clock::time_point{}
                        ? 0.0
                        : std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::fprintf(stderr, "%s %s %d %.1fms\n", req.method.c_str(), loggablePath(req.path).c_str(),
                 res.status, ms);
}

const char* defaultErrorText(int status) {
    switch (status) {
    case 404:
        return messages::notFound;
    case 405:
        return messages::methodNotAllowed;
    case 413:
        return messages::bodyTooLarge;
    case 416:
        return messages::rangeNotSatisfiable;
    default:
        return status >= 500 ? messages::internal : messages::badJson;
    }
}

} // namespace

struct Server::Parts {
    explicit Parts(Config c)
        : db((std::filesystem::create_directories(c.dataDir), c.dataDir / "voyalto.db")),
          media(c.dataDir / "media"),
          submissions(c.submissionsPerHour, std::chrono::hours(1)), ctx{std::move(c), db,
                                                                        media,        limiter,
                                                                        locks,        submissions} {
    }

    Database db;
    MediaStore media;
    LoginRateLimiter limiter;
    KeyedLocks locks;
    WindowLimiter submissions;
    Context ctx;
    httplib::Server http;
};

Server::Server(Config config) : parts_(std::make_unique<Parts>(std::move(config))) {
    auto& http = parts_->http;
    auto& ctx = parts_->ctx;
    http.set_payload_max_length(maxUploadBodyBytes);
    // A worker holding an idle keep-alive connection notices a stop only when that connection's
    // wait ends, and each one ties up a pool thread meanwhile; one second keeps both short.
    http.set_keep_alive_timeout(keepAliveTimeoutSeconds);
    http.set_default_headers({{"X-Content-Type-Options", "nosniff"}});
    http.set_pre_routing_handler(checkBeforeBody);
    http.set_logger(logRequest);
    http.set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            // The reason goes to the log only; the client learns nothing of our internals.
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "error in %s %s: %s\n", req.method.c_str(),
                             loggablePath(req.path).c_str(), e.what());
            } catch (...) {
                std::fprintf(stderr, "error in %s %s\n", req.method.c_str(),
                             loggablePath(req.path).c_str());
            }
            sendError(res, 500, messages::internal);
        });
    http.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty() || res.status == 304)
                return httplib::Server::HandlerResponse::Unhandled;
            sendError(res, res.status, defaultErrorText(res.status));
            return httplib::Server::HandlerResponse::Handled;
        }));
    registerAuthRoutes(http, ctx);
    registerTripRoutes(http, ctx);
    registerMediaRoutes(http, ctx);
    registerAlbumRoutes(http, ctx);
    registerCatalogRoutes(http, ctx);
    registerPlannerRoutes(http, ctx);

    const auto loaded = ctx.db.transaction([&](Connection& conn) {
        return loadCatalog(conn, ctx.config.contentDir, ctx.config.reloadCatalog);
    });
    for (const auto& file : loaded.obsoleteFiles)
        ctx.media.remove(file);
}

Server::~Server() = default;

int Server::bind() {
    auto& cfg = parts_->ctx.config;
    if (cfg.port == 0) {
        const int port = parts_->http.bind_to_any_port(cfg.bindAddress);
        if (port <= 0)
            throw std::runtime_error("cannot listen on " + cfg.bindAddress);
        cfg.port = port;
    } else if (!parts_->http.bind_to_port(cfg.bindAddress, cfg.port)) {
        throw std::runtime_error("cannot listen on " + cfg.bindAddress + ":" +
                                 std::to_string(cfg.port));
    }
    return cfg.port;
}

void Server::run() {
    parts_->http.listen_after_bind();
}

void Server::stop() {
    parts_->http.stop();
}

void Server::initLibraries(const char* argv0) {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium failed to start");
    initImageLibrary(argv0);
}

Database& Server::database() {
    return parts_->db;
}

const Config& Server::config() const {
    return parts_->ctx.config;
}

} // namespace voyalto
