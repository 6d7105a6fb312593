#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace voyalto {

// Allows each key (a remote address) at most `limit` events within a sliding `window`.
class WindowLimiter {
public:
    using Clock = std::chrono::steady_clock;

    WindowLimiter(std::size_t limit, Clock::duration window) : limit_(limit), window_(window) {}

    // Counts one event for `key`; false, and nothing counted, when the key is over its limit.
    bool allow(const std::string& key);

private:
    std::size_t limit_;
    Clock::duration window_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> events_;
};

} // namespace voyalto
