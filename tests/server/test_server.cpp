/*
 * Supplies the helpers the server tests build on. TestServer runs the real Server on a background
 * thread, with a temporary data folder and a loopback port. Client sends JSON, multipart and
 * delete requests through cpp-httplib and keeps the cookies the server sets. The image helpers use
 * libvips to make pictures whose pixel colours record their position. A test builds a TestServer
 * first and then Clients on its port(). Every Client request passes through finish(), which parses
 * JSON replies and updates the cookies, so later requests from that Client carry the session.
 */
#include "test_server.h"

#include "common/random.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <vips/vips8>

namespace voyalto::test {

TempDir::TempDir() {
    // mkdtemp replaces the trailing six X's in place, so the pattern is passed as a writable
    // buffer and read back afterwards.
    auto base = std::filesystem::temp_directory_path() / "voyalto-server-test-XXXXXX";
    std::string pattern = base.string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

TestServer::TestServer(Config config) {
    // The libraries are initialised once per process, however many TestServers the tests create,
    // and call_once stays correct across threads.
    static std::once_flag once;
    std::call_once(once, [] { Server::initLibraries("voyalto-server-tests"); });
    // Whatever the caller configured, the data folder, loopback address and port 0 are forced;
    // port 0 lets the system pick a free port, which bind() reports before run() starts.
    config.dataDir = dir_.path() / "data";
    config.bindAddress = "127.0.0.1";
    config.port = 0;
    server_ = std::make_unique<Server>(config);
    port_ = server_->bind();
    thread_ = std::thread([this] { server_->run(); });
}

TestServer::~TestServer() {
    // stop() comes before join(), because the thread is inside run() and join() would wait for it.
    server_->stop();
    thread_.join();
}

std::string TestServer::createTrip(const std::string& ownerId, NewTrip trip) {
    // The trip is stored inside a database transaction. ownerId must be a decimal string, since
    // std::stoll throws on anything else.
    const auto id = db().transaction(
        [&](Connection& conn) { return voyalto::createTrip(conn, std::stoll(ownerId), trip); });
    return std::to_string(id);
}

std::string Reply::header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

Client::Client(int port) : http_("127.0.0.1", port) {
    http_.set_read_timeout(30, 0);
}

httplib::Headers Client::withCookie(httplib::Headers headers) const {
    // The session cookie comes first and the others are joined with "; ". For example,
    // "voyalto_session=abc" and "x=1" give "voyalto_session=abc; x=1". When there is no session,
    // the first other cookie gets no separator.
    std::string all = cookie;
    for (const auto& [name, pair] : otherCookies)
        all += (all.empty() ? "" : "; ") + pair;
    // With no cookies at all, no Cookie header is sent.
    if (!all.empty())
        headers.emplace("Cookie", all);
    return headers;
}

Reply Client::finish(const httplib::Result& result) {
    // Only a transport failure with no HTTP response throws; error statuses come back as ordinary
    // replies.
    if (!result)
        throw std::runtime_error("request failed: " + httplib::to_string(result.error()));
    Reply reply{result->status, result->body, Json(), result->headers};
    // Only JSON content types are parsed, so json stays null for any other body.
    if (result->get_header_value("Content-Type").starts_with("application/json"))
        reply.json = Json::parse(result->body);
    const auto [first, last] = result->headers.equal_range("Set-Cookie");
    for (auto it = first; it != last; ++it) {
        const auto& setCookie = it->second;
        // The name=value pair is everything before the first ';'. For example,
        // "voyalto_session=abc; Path=/" gives the pair "voyalto_session=abc" and the name
        // "voyalto_session".
        const auto pair = setCookie.substr(0, setCookie.find(';'));
        const auto name = pair.substr(0, pair.find('='));
        // Max-Age=0 counts as deletion: it empties the session cookie or drops the named other
        // cookie.
        const bool expired = setCookie.find("Max-Age=0") != std::string::npos;
        if (name == "voyalto_session")
            cookie = expired ? std::string() : pair;
        else if (expired)
            otherCookies.erase(name);
        else
            otherCookies[name] = pair;
    }
    return reply;
}

Reply Client::get(const std::string& path, const httplib::Headers& headers) {
    return finish(http_.Get(path, withCookie(headers)));
}

Reply Client::post(const std::string& path, const Json& body) {
    return finish(http_.Post(path, withCookie({}), body.dump(), "application/json"));
}

Reply Client::patch(const std::string& path, const Json& body) {
    return finish(http_.Patch(path, withCookie({}), body.dump(), "application/json"));
}

Reply Client::del(const std::string& path) {
    return finish(http_.Delete(path, withCookie({})));
}

Reply Client::upload(const std::string& path, const std::vector<FormField>& fields,
                     const httplib::Headers& headers) {
    httplib::MultipartFormDataItems items;
    // Fields with an empty filename and content type, as textPart makes them, go out as plain form
    // values.
    for (const auto& f : fields)
        items.push_back({f.name, f.content, f.filename, f.contentType});
    return finish(http_.Post(path, withCookie(headers), items));
}

Json Client::signup(const std::string& email, const std::string& password) {
    auto reply = post("/api/auth/signup.php",
                      Json{{"email", email}, {"password", password}, {"displayName", "Tester"}});
    // A non-200 signup throws with the body, so fixture setup stops with the server's reason.
    if (reply.status != 200)
        throw std::runtime_error("signup failed: " + reply.body);
    return reply.json["user"];
}

FormField photoPart(const std::string& bytes, const std::string& name) {
    return {"photo", bytes, name, "image/jpeg"};
}

FormField videoPart(const std::string& bytes) {
    return {"video", bytes, "clip.mp4", "video/mp4"};
}

FormField textPart(const std::string& name, const std::string& value) {
    return {name, value, "", ""};
}

namespace {

vips::VImage gradient(int width, int height) {
    auto xy = vips::VImage::xyz(width, height);
    // The scale makes the last column reach 255. For width 8 the factor is 255/7, so x=7 gives
    // 255. max(1, …) keeps a width of 1 from dividing by zero.
    auto red = xy[0] * (255.0 / std::max(1, width - 1));
    auto green = xy[1] * (255.0 / std::max(1, height - 1));
    auto blue = vips::VImage::black(width, height);
    // The bands are cast to 8-bit and tagged sRGB, so the savers write an ordinary colour image.
    return red.bandjoin(green)
        .bandjoin(blue)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

std::string blobBytes(VipsBlob* blob) {
    std::size_t size = 0;
    // The blob's bytes are copied and its reference is dropped, so the caller owns only the
    // string.
    const auto* data = static_cast<const char*>(vips_blob_get(blob, &size));
    std::string out(data, size);
    vips_area_unref(VIPS_AREA(blob));
    return out;
}

} // namespace

std::string gradientJpeg(int width, int height, int exifOrientation) {
    auto image = gradient(width, height);
    // Orientation 1 is the default. Any other value is stored as metadata, so the saved JPEG
    // carries that orientation.
    if (exifOrientation != 1)
        image.set(VIPS_META_ORIENTATION, exifOrientation);
    return blobBytes(image.jpegsave_buffer(vips::VImage::option()->set("Q", 95)));
}

std::string gradientPng(int width, int height) {
    return blobBytes(gradient(width, height).pngsave_buffer());
}

std::string fakeMp4(std::size_t size) {
    // The explicit length of 24 keeps the embedded NUL bytes that would otherwise end the literal.
    std::string bytes("\0\0\0\x18"
                      "ftypmp42\0\0\0\0mp42isom",
                      24);
    // Filler letters depend on position: at size 24, 24 % 26 gives 'y'. A size below 24 still
    // returns the whole 24-byte header.
    while (bytes.size() < size)
        bytes += static_cast<char>('a' + bytes.size() % 26);
    return bytes;
}

Decoded decodeAt(const std::string& imageBytes, double fx, double fy) {
    auto image = vips::VImage::new_from_buffer(imageBytes.data(), imageBytes.size(), "");
    // Fractions become pixel indices, clamped to the last column. With width 8, fx 1.0 gives 8,
    // clamped to 7, and fx 0.5 gives 4.
    const int x = std::min(image.width() - 1, static_cast<int>(fx * image.width()));
    const int y = std::min(image.height() - 1, static_cast<int>(fy * image.height()));
    const auto pixel = image.getpoint(x, y);
    // Bands 0 and 1 are read as red and green; at() throws if the decoded image has fewer than two
    // bands.
    return Decoded{image.width(), image.height(), pixel.at(0), pixel.at(1)};
}

} // namespace voyalto::test
