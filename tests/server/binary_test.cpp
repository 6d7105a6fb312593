#include "test_server.h"

#include <gtest/gtest.h>
#include <regex>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace voyalto::test {
namespace {

// The built voyalto-server as an operator runs it, its stderr collected through a pipe.
class ServerProcess {
public:
    explicit ServerProcess(const std::filesystem::path& dataDir) {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string dir = dataDir.string();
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

    std::string readLine() {
        char line[4096];
        return fgets(line, sizeof line, stderr_) ? std::string(line) : std::string();
    }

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
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    FILE* stderr_ = nullptr;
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
    EXPECT_EQ(client.get("/api/storage.php").json["storage"]["quotaBytes"], 123456);
    const auto photo =
        client.upload("/api/user-photos.php", {photoPart(gradientJpeg(8, 8))}).json["photo"];
    const auto url = photo["url"].get<std::string>();
    EXPECT_EQ(client.get("/api" + url + "?v=5").status, 200);

    const int status = process.stop(SIGTERM);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const auto log = process.readRest();
    EXPECT_TRUE(std::regex_search(log, std::regex("(^|\n)GET /api/storage\\.php 200 [0-9.]+ms\n")))
        << log;
    EXPECT_TRUE(
        std::regex_search(log, std::regex("(^|\n)POST /api/user-photos\\.php 201 [0-9.]+ms\n")))
        << log;
    const auto token = url.substr(std::string("/media/").size());
    EXPECT_EQ(log.find(token), std::string::npos) << "media URLs are secrets";
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "voyalto.db"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "data" / "media"));
}

TEST(BinaryTest, RefusesToStartWithoutItsOptions) {
    TempDir dir;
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
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        ASSERT_EQ(posix_spawn(&pid, VOYALTO_SERVER_BINARY, &actions, nullptr, argv.data(), environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << args.size();
    }
}

} // namespace
} // namespace voyalto::test
