#pragma once

#include "common/json.h"
#include "db/database.h"
#include "http/server.h"
#include "trips/trips.h"

#include <filesystem>
#include <httplib.h>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace voyalto::test {

// The default configuration with `change` applied.
template <class F> Config configured(F change) {
    Config config;
    change(config);
    return config;
}

// A private data folder that disappears with the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The real service on 127.0.0.1 and a free port, with its own data folder, served from a
// background thread for the lifetime of the object.
class TestServer {
public:
    explicit TestServer(Config config = {});
    ~TestServer();

    int port() const { return port_; }
    Database& db() { return server_->database(); }
    const std::filesystem::path& dataDir() const { return dir_.path(); }

    // Stores a trip directly, for tests that need one without going through the planner.
    std::string createTrip(const std::string& ownerId, NewTrip trip = {});

private:
    TempDir dir_;
    std::unique_ptr<Server> server_;
    std::thread thread_;
    int port_ = 0;
};

struct Reply {
    int status = 0;
    std::string body;
    Json json; // null unless the body is JSON
    httplib::Headers headers;
    std::string header(const std::string& name) const;
};

struct FormField {
    std::string name;
    std::string content;
    std::string filename;
    std::string contentType;
};

// One client of the API with its session cookie, as the app would hold it.
class Client {
public:
    explicit Client(int port);

    Reply get(const std::string& path, const httplib::Headers& headers = {});
    Reply post(const std::string& path, const Json& body);
    Reply patch(const std::string& path, const Json& body);
    Reply del(const std::string& path);
    Reply upload(const std::string& path, const std::vector<FormField>& fields,
                 const httplib::Headers& headers = {});

    // Signs up and keeps the session; returns the user record.
    Json signup(const std::string& email, const std::string& password = "correct horse");
    std::string cookie;                              // "name=value" of the session, "" when none
    std::map<std::string, std::string> otherCookies; // by name: "name=value"

private:
    Reply finish(const httplib::Result& result);
    httplib::Headers withCookie(httplib::Headers headers) const;

    httplib::Client http_;
};

// A photo or video part for an upload, as the app sends it.
FormField photoPart(const std::string& bytes, const std::string& name = "photo.jpg");
FormField videoPart(const std::string& bytes);
FormField textPart(const std::string& name, const std::string& value);

// A JPEG whose red channel grows left to right and green channel top to bottom, so that
// a pixel's colour tells where it came from after rotations and crops.
std::string gradientJpeg(int width, int height, int exifOrientation = 1);
std::string gradientPng(int width, int height);
// The first bytes of an MP4 file followed by filler.
std::string fakeMp4(std::size_t size);

struct Decoded {
    int width = 0;
    int height = 0;
    double red = 0, green = 0; // of the pixel at (x, y)
};
Decoded decodeAt(const std::string& imageBytes, double fx, double fy);

} // namespace voyalto::test
