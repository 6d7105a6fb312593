/*
 * Implements ScriptedServer: cpp-httplib routes every method and path to handle(). handle()
 * records the request, with its body or multipart parts, and then runs the handler scripted for
 * that exact method and path, or answers a 404 JSON error. Tests script answers and read the
 * record from their own thread while handlers run on the server thread, so handlers_ and requests_
 * are touched only under mutex_. The constructor returns only once the listen loop runs, and the
 * destructor stops that loop and joins its thread.
 */
#include "scripted_server.h"

#include <chrono>
#include <stdexcept>

std::string ScriptedServer::Request::header(const std::string& name) const
{
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

ScriptedServer::ScriptedServer(int port)
{
    // GET requests carry no body, so handle() gets no reader.
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        handle(req, res, nullptr);
    });
    // Bodies are read through a content reader so that multipart parts keep their order.
    const auto withBody = [this](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& reader) {
        handle(req, res, &reader);
    };
    server_.Post(".*", withBody);
    server_.Put(".*", withBody);
    server_.Patch(".*", withBody);
    server_.Delete(".*", withBody);
    // One request per connection: a kept-alive connection would hold stop() for seconds.
    server_.set_keep_alive_max_count(1);
    // Port 0 asks for any free port. If a requested port cannot be bound, port_ stays 0 and the
    // check below throws.
    if (port == 0)
        port_ = server_.bind_to_any_port("127.0.0.1");
    else if (server_.bind_to_port("127.0.0.1", port))
        port_ = port;
    if (port_ <= 0)
        throw std::runtime_error("scripted server: no free port");
    // The socket already listens: requests made before the loop runs wait in its backlog.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is lost on a server whose loop has not started yet.
    while (!server_.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ScriptedServer::~ScriptedServer()
{
    server_.stop();
    if (thread_.joinable())
        thread_.join();
}

void ScriptedServer::on(const std::string& method, const std::string& path, Handler handler)
{
    std::lock_guard lock(mutex_);
    handlers_[{method, path}] = std::move(handler);
}

void ScriptedServer::onJson(const std::string& method, const std::string& path, int status,
                            const std::string& json, const std::string& setCookie)
{
    on(method, path, [status, json, setCookie](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        if (!setCookie.empty())
            res.set_header("Set-Cookie", setCookie);
        res.set_content(json, "application/json");
    });
}

QString ScriptedServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/api").arg(port_);
}

std::vector<ScriptedServer::Request> ScriptedServer::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<ScriptedServer::Request> ScriptedServer::requestsTo(const std::string& path) const
{
    std::vector<Request> matching;
    // requests() returns a locked copy, so filtering needs no lock. path excludes the query, so
    // "/api/x?y=1" matches "/api/x".
    for (const Request& r : requests()) {
        if (r.path == path)
            matching.push_back(r);
    }
    return matching;
}

void ScriptedServer::clearRequests()
{
    std::lock_guard lock(mutex_);
    requests_.clear();
}

void ScriptedServer::handle(const httplib::Request& req, httplib::Response& res,
                            const httplib::ContentReader* reader)
{
    Request recorded;
    recorded.method = req.method;
    recorded.target = req.target;
    recorded.path = req.path;
    recorded.headers.insert(req.headers.begin(), req.headers.end());
    // A copy is made so the handler sees the body and files; with a content reader, httplib leaves
    // them empty on req.
    httplib::Request withBody = req;
    if (reader && req.is_multipart_form_data()) {
        (*reader)(
            [&](const httplib::MultipartFormData& part) {
                recorded.files.push_back(part);
                return true;
            },
            [&](const char* data, size_t length) {
                recorded.files.back().content.append(data, length);
                return true;
            });
        // files is a multimap keyed by name, so repeated field names all survive.
        for (const auto& part : recorded.files)
            withBody.files.emplace(part.name, part);
    } else if (reader) {
        (*reader)([&](const char* data, size_t length) {
            recorded.body.append(data, length);
            return true;
        });
        withBody.body = recorded.body;
    }
    // The handler is copied out and run after the lock is released. Handlers may then call on() or
    // requests() without deadlocking on the non-recursive mutex.
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        // Requests are recorded before any handler runs, so unscripted ones still appear in
        // requests().
        requests_.push_back(recorded);
        const auto it = handlers_.find({req.method, req.path});
        if (it != handlers_.end())
            handler = it->second;
    }
    if (handler) {
        handler(withBody, res);
    } else {
        res.status = 404;
        res.set_content(R"({"error":"not scripted"})", "application/json");
    }
}
