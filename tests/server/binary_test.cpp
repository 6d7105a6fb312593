/*
 * Runs the built server binary as a child process and checks it from outside: the start line on
 * stderr gives the port chosen for --port 0, requests go over real sockets, and SIGTERM must end
 * it with exit status 0. ServerProcess owns the child and the read end of its stderr pipe, and its
 * destructor kills and reaps any child not already stopped. Tests read the first stderr line
 * before anything else, because that line carries the port. They read the rest only after stop,
 * when the pipe reaches end of file.
 */
#include "test_server.h"

#include <arpa/inet.h>
#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <regex>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// The child receives the test's own environment through posix_spawn.
extern char** environ;

namespace voyalto::test {
namespace {

// The built voyalto-server as an operator runs it, its stderr collected through a pipe.
class ServerProcess {
public:
    // The pipe's write end becomes the child's stderr and its read end is closed in the child. The
    // parent closes its own copy of the write end after spawning, so reads see end of file once
    // the child exits.
    explicit ServerProcess(const std::filesystem::path& dataDir) {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string dir = dataDir.string();
        // Port 0 lets the server pick a free port and announce it in its start line; the first
        // test reads the quota value back through the storage endpoint.
        const char* argv[] = {VOYALTO_SERVER_BINARY, "--data-dir", dir.c_str(), "--port", "0",
                              "--quota-bytes",       "123456",     nullptr};
        if (posix_spawn(&pid_, VOYALTO_SERVER_BINARY, &actions, nullptr, const_cast<char**>(argv),
                        environ) != 0)
            throw std::runtime_error("cannot start the server binary");
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        stderr_ = fdopen(fds[0], "r");
    }

    ~ServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (stderr_)
            fclose(stderr_);
    }

    // Returns one line including its newline, or an empty string at end of file; a line longer
    // than the buffer comes back in pieces.
    std::string readLine() {
        char line[4096];
        return fgets(line, sizeof line, stderr_) ? std::string(line) : std::string();
    }

    // Reads until end of file, so it returns only after the child has closed stderr; tests
    // therefore call it after stop.
    std::string readRest() {
        std::string rest;
        for (std::string line; !(line = readLine()).empty();)
            rest += line;
        return rest;
    }

    // Sends `signal` and returns the exit status.
    int stop(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        // Resetting pid_ keeps the destructor from killing and waiting again for a child already
        // reaped.
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    FILE* stderr_ = nullptr;
};

// The port from the service's start line.
int listeningPort(ServerProcess& process) {
    const auto first = process.readLine();
    std::smatch match;
    if (!std::regex_search(first, match, std::regex("listening on 127\\.0\\.0\\.1:(\\d+)")))
        throw std::runtime_error("no start line: " + first);
    return std::stoi(match[1]);
}

// A plain HTTP/1.1 connection left open without a word: either fresh, or after asking for one
// thing and reading the whole answer, as a browser or the app's network stack leaves it
// between requests.
class IdleConnection {
public:
    // With askFirst false, nothing is ever sent on the connection.
    IdleConnection(int port, bool askFirst) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect");
        if (!askFirst)
            return;
        const std::string request = "GET /api/auth/me.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        if (send(fd_, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size()))
            throw std::runtime_error("cannot send");
        std::smatch length;
        // Reads until the headers carry Content-Length and the buffer holds the whole body after
        // the blank line. For example, a blank line starting at offset 116 and a length of 50 need
        // 116 + 4 + 50 = 170 bytes. A closed or failed read before that throws.
        while (!std::regex_search(answer_, length, std::regex("\r\nContent-Length: (\\d+)\r\n")) ||
               answer_.size() < answer_.find("\r\n\r\n") + 4 + std::stoul(length[1])) {
            char buffer[4096];
            const auto got = recv(fd_, buffer, sizeof buffer, 0);
            if (got <= 0)
                throw std::runtime_error("answer cut short: " + answer_);
            answer_.append(buffer, static_cast<std::size_t>(got));
        }
    }
    // The socket is closed only here, so the connection stays idle for the whole stop in the test.
    ~IdleConnection() { close(fd_); }

    const std::string& answer() const { return answer_; }

private:
    int fd_;
    std::string answer_;
};

TEST(BinaryTest, StartsOnAFreePortLogsEachRequestAndStopsOnSigterm) {
    TempDir dir;
    ServerProcess process(dir.path() / "data");
    const auto first = process.readLine();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(first, match, std::regex("listening on 127\\.0\\.0\\.1:(\\d+)")))
        << first;
    const int port = std::stoi(match[1]);

    Client client(port);
    client.signup("ops@example.com");
    // The quota given on the command line is the one the storage endpoint reports.
    EXPECT_EQ(client.get("/api/storage.php").json["storage"]["quotaBytes"], 123456);
    const auto photo =
        client.upload("/api/user-photos.php", {photoPart(gradientJpeg(8, 8))}).json["photo"];
    const auto url = photo["url"].get<std::string>();
    // Media URLs are served under the /api prefix, and the version query does not stop the lookup.
    EXPECT_EQ(client.get("/api" + url + "?v=5").status, 200);

    const int status = process.stop(SIGTERM);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // Each handled request is logged as method, path without query, status and a duration in
    // milliseconds.
    const auto log = process.readRest();
    EXPECT_TRUE(std::regex_search(log, std::regex("(^|\n)GET /api/storage\\.php 200 [0-9.]+ms\n")))
        << log;
    EXPECT_TRUE(
        std::regex_search(log, std::regex("(^|\n)POST /api/user-photos\\.php 201 [0-9.]+ms\n")))
        << log;
    // The part of the URL after /media/ must appear nowhere in the log.
    const auto token = url.substr(std::string("/media/").size());
    EXPECT_EQ(log.find(token), std::string::npos) << "media URLs are secrets";
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "voyalto.db"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "data" / "media"));
}

TEST(BinaryTest, SigtermDoesNotWaitForAnIdleConnection) {
    // Both a connection kept alive after a full answer and one that never sent a byte are tried,
    // each against its own server.
    for (const bool askFirst : {true, false}) {
        SCOPED_TRACE(askFirst ? "kept alive after an answer" : "opened and never used");
        TempDir dir;
        ServerProcess process(dir.path() / "data");
        IdleConnection connection(listeningPort(process), askFirst);
        if (askFirst) {
            ASSERT_TRUE(connection.answer().starts_with("HTTP/1.1 200 ")) << connection.answer();
            // An answer asking to close would leave no idle connection on the server's side, and
            // the case would check nothing.
            ASSERT_EQ(connection.answer().find("Connection: close"), std::string::npos)
                << "the connection must stay open for this case";
        }

        const auto start = std::chrono::steady_clock::now();
        const int status = process.stop(SIGTERM);
        const auto took = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // Two seconds is the bound for stopping with one idle client attached.
        EXPECT_LT(took, std::chrono::seconds(2))
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    }
}

TEST(BinaryTest, RefusesToStartWithoutItsOptions) {
    TempDir dir;
    // A missing --data-dir, a missing --port and a port above 65535 must each end the process with
    // exit status 2.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--port", "0"},
          {"--data-dir", dir.path().string()},
          {"--data-dir", dir.path().string(), "--port", "70000"}}) {
        std::vector<char*> argv{const_cast<char*>(VOYALTO_SERVER_BINARY)};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The refusal message goes to /dev/null, so it does not appear in the test output.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        ASSERT_EQ(posix_spawn(&pid, VOYALTO_SERVER_BINARY, &actions, nullptr, argv.data(), environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(pid, &status, 0);
        // The argument count in the failure message tells which case failed.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << args.size();
    }
}

} // namespace
} // namespace voyalto::test
