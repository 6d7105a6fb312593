/*
 * Checks the HTTP layer's guards. A raw-socket helper sends requests that a normal client would
 * not, to show that chunked or encoded bodies and missing, oversized or malformed lengths are
 * refused from the headers alone, with a JSON error and Connection: close. The other tests check
 * JSON 404s for unknown and traversal paths, that Range is ignored outside media, that an internal
 * fault gives a bare 500 while service continues, and that the cookie is Secure when configured.
 */
#include "test_server.h"

#include <arpa/inet.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace voyalto::test {
namespace {

// Sends `request` as raw bytes and returns the first response. Needed for requests a
// well-behaved client library will not produce.
std::string rawExchange(int port, const std::string& request) {
    // Connects to loopback and throws if that fails. The 3-second receive timeout ends a wait for
    // an answer that never comes, and the function then returns whatever arrived, possibly
    // nothing.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        throw std::runtime_error("connect failed");
    }
    timeval timeout{3, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[4096];
    // Done once the header end is found, a Content-Length header is present, and the body has
    // fully arrived. With the header end at offset 100 and "Content-Length: 20", 124 bytes are
    // needed. stoul stops at the CR, and the header name must match exactly.
    auto complete = [&] {
        const auto end = answer.find("\r\n\r\n");
        const auto length = answer.find("Content-Length: ");
        return end != std::string::npos && length != std::string::npos &&
               answer.size() >= end + 4 + std::stoul(answer.substr(length + 16));
    };
    // Reads until the response is complete, the peer closes (0), or recv fails or times out (-1).
    for (ssize_t n; !complete() && (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return answer;
}

int statusOf(const std::string& answer) {
    // Reads the three digits after "HTTP/1.1 ", e.g. 415 from "HTTP/1.1 415 ...". An answer of 12
    // characters or fewer, including an empty one, gives 0.
    return answer.size() > 12 ? std::stoi(answer.substr(9, 3)) : 0;
}

struct EarlyRefusal {
    const char* label;
    std::string request;
    int status;
};

// Lets gtest print a case by its label instead of the raw request bytes.
void PrintTo(const EarlyRefusal& c, std::ostream* os) {
    *os << c.label;
}

class EarlyRefusalTest : public ::testing::TestWithParam<EarlyRefusal> {
protected:
    // A single server shared by every case of the suite, created before the first case and deleted
    // after the last.
    static inline TestServer* server = nullptr;
    static void SetUpTestSuite() { server = new TestServer(); }
    static void TearDownTestSuite() { delete server; }
};

// None of these requests sends the body it announces: an answer at all proves the server
// refused before trying to read it.
TEST_P(EarlyRefusalTest, RefusedBeforeTheBodyIsRead) {
    const auto answer = rawExchange(server->port(), GetParam().request);
    EXPECT_EQ(statusOf(answer), GetParam().status) << answer;
    EXPECT_NE(answer.find("Connection: close"), std::string::npos);
    EXPECT_NE(answer.find("{\"error\":\""), std::string::npos) << answer;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EarlyRefusalTest,
    ::testing::Values(
        EarlyRefusal{
            "Chunked",
            "POST /api/auth/login.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
            415},
        EarlyRefusal{"Gzip",
                     "POST /api/auth/login.php HTTP/1.1\r\nHost: x\r\nContent-Encoding: gzip\r\n"
                     "Content-Length: 30\r\n\r\n",
                     415},
        EarlyRefusal{"NoLength", "PATCH /api/trips.php?id=1 HTTP/1.1\r\nHost: x\r\n\r\n", 411},
        EarlyRefusal{"JsonTooLarge",
                     "POST /api/albums.php HTTP/1.1\r\nHost: x\r\nContent-Length: 2000000\r\n\r\n",
                     413},
        EarlyRefusal{"UploadTooLarge",
                     "POST /api/user-photos.php HTTP/1.1\r\nHost: x\r\n"
                     "Content-Type: multipart/form-data; boundary=b\r\n"
                     "Content-Length: 500000000\r\n\r\n",
                     413},
        EarlyRefusal{"LengthNotANumber",
                     "POST /api/albums.php HTTP/1.1\r\nHost: x\r\nContent-Length: 12abc\r\n\r\n",
                     400}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SecurityTest, UnknownPathsAnswerJsonNotFound) {
    TestServer server;
    Client client(server.port());
    // Includes a parent-directory path and the database's file name; each must answer 404 with the
    // same Greek message.
    for (const std::string path :
         {"/api/nothing.php", "/api/media/../voyalto.db", "/api/media/AAAAAAAAAAAAAAAAAAAAAA",
          "/voyalto.db", "/api/media/"}) {
        auto reply = client.get(path);
        EXPECT_EQ(reply.status, 404) << path;
        EXPECT_EQ(reply.json["error"], "Δεν βρέθηκε.") << path;
    }
}

TEST(SecurityTest, RangeHeadersOnlyApplyToMediaFiles) {
    TestServer server;
    Client client(server.port());
    for (const std::string range : {"bytes=0-3", "bytes=100000-"}) {
        // A non-media endpoint ignores Range, even one starting past the body's end, and returns
        // the whole body with 200.
        auto reply = client.get("/api/auth/me.php", {{"Range", range}});
        EXPECT_EQ(reply.status, 200) << range;
        EXPECT_EQ(reply.body, R"({"user":null})") << range;
    }
}

TEST(SecurityTest, AFaultAnswersAGenericErrorWithoutItsDetails) {
    TestServer server;
    Client client(server.port());
    client.signup("fault@example.com");
    auto photo =
        client.upload("/api/user-photos.php", {photoPart(gradientJpeg(10, 10))}).json["photo"];
    // Lose the original behind the service's back, so the next edit fails inside.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(server.dataDir() / "data" / "media"))
        if (entry.is_regular_file())
            std::filesystem::remove(entry.path());

    auto reply = client.patch("/api/user-photos.php?photoId=" + photo["id"].get<std::string>(),
                              Json{{"rotate", 90}});
    EXPECT_EQ(reply.status, 500);
    EXPECT_TRUE(reply.json["error"].is_string());
    // The word "missing" must appear neither in the body nor in any header, so the cause stays out
    // of the response.
    EXPECT_EQ(reply.body.find("missing"), std::string::npos);
    for (const auto& [name, value] : reply.headers)
        EXPECT_EQ(value.find("missing"), std::string::npos) << name << ": " << value;
    EXPECT_EQ(client.get("/api/auth/me.php").status, 200) << "the service keeps serving";
}

TEST(SecurityTest, SessionCookieIsSecureBehindTls) {
    // The same signup, with secureCookies switched on in the config.
    TestServer server(configured([&](Config& c) { c.secureCookies = true; }));
    Client client(server.port());
    auto reply = client.post("/api/auth/signup.php",
                             Json{{"email", "tls@example.com"}, {"password", "long enough"}});
    EXPECT_NE(reply.header("Set-Cookie").find("; Secure"), std::string::npos);
}

} // namespace
} // namespace voyalto::test
