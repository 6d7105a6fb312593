#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace voyalto {

// Counts failed sign-ins per e-mail and per remote address over a sliding window. Addresses come
// from the socket, never from a header a client could forge.
class LoginRateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        std::size_t perEmail = 5;
        std::size_t perAddress = 20;
        Clock::duration window = std::chrono::minutes(15);
    };

    LoginRateLimiter() = default;
    explicit LoginRateLimiter(Limits limits) : limits_(limits) {}

    bool blocked(const std::string& email, const std::string& address);
    void recordFailure(const std::string& email, const std::string& address);
    // A correct password clears the e-mail's count; the address keeps its history.
    void recordSuccess(const std::string& email);

private:
    std::size_t recent(std::deque<Clock::time_point>& times, Clock::time_point now);
    void pruneIfLarge(Clock::time_point now);

    Limits limits_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> byEmail_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> byAddress_;
};

} // namespace voyalto
