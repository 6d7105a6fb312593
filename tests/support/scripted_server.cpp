#include "scripted_server.h"

#include <stdexcept>

std::string ScriptedServer::Request::header(const std::string& name) const
{
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

ScriptedServer::ScriptedServer()
{
    const auto dispatch = [this](const httplib::Request& req, httplib::Response& res) {
        handle(req, res);
    };
    server_.Get(".*", dispatch);
    server_.Post(".*", dispatch);
    server_.Put(".*", dispatch);
    server_.Patch(".*", dispatch);
    server_.Delete(".*", dispatch);
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("scripted server: no free port");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    server_.wait_until_ready();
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

void ScriptedServer::handle(const httplib::Request& req, httplib::Response& res)
{
    Request recorded;
    recorded.method = req.method;
    recorded.target = req.target;
    recorded.path = req.path;
    recorded.headers.insert(req.headers.begin(), req.headers.end());
    recorded.body = req.body;
    for (const auto& [name, file] : req.files)
        recorded.files.push_back(file);
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(recorded);
        const auto it = handlers_.find({req.method, req.path});
        if (it != handlers_.end())
            handler = it->second;
    }
    if (handler) {
        handler(req, res);
    } else {
        res.status = 404;
        res.set_content(R"({"error":"not scripted"})", "application/json");
    }
}
