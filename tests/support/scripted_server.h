#pragma once

#include <httplib.h>

#include <QString>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// An HTTP server on 127.0.0.1 and a free port, whose answers a test scripts per method and
// path, and which records every request it gets. Handlers run on the server's own thread.
class ScriptedServer {
public:
    struct Request {
        std::string method;
        std::string target; // path with its query, as sent
        std::string path;
        std::multimap<std::string, std::string, httplib::detail::ci> headers;
        std::string body; // empty for multipart forms: their parts are in `files`
        httplib::MultipartFormDataItems files; // the parts of a multipart form, in order

        std::string header(const std::string& name) const;
    };
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // On a free port, or on a given one (to come back after a test took the server away).
    explicit ScriptedServer(int port = 0);
    ~ScriptedServer();

    // Answers `method` requests to `path` (without the query); later calls replace earlier ones.
    void on(const std::string& method, const std::string& path, Handler handler);
    // Shorthand: a fixed status and JSON body.
    void onJson(const std::string& method, const std::string& path, int status,
                const std::string& json, const std::string& setCookie = {});

    int port() const { return port_; }
    QString baseUrl() const; // "http://127.0.0.1:PORT/api"

    std::vector<Request> requests() const;
    std::vector<Request> requestsTo(const std::string& path) const;
    void clearRequests();

private:
    void handle(const httplib::Request& req, httplib::Response& res,
                const httplib::ContentReader* reader);

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Handler> handlers_;
    std::vector<Request> requests_;
};
