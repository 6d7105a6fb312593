#include "common/window_limiter.h"

namespace voyalto {

namespace {

// Beyond this many tracked addresses, idle ones are dropped so memory stays bounded.
constexpr std::size_t pruneThreshold = 10000;

} // namespace

bool WindowLimiter::allow(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    const auto expire = [&](std::deque<Clock::time_point>& times) {
        while (!times.empty() && now - times.front() > window_)
            times.pop_front();
    };
    if (events_.size() >= pruneThreshold)
        for (auto it = events_.begin(); it != events_.end();) {
            expire(it->second);
            it = it->second.empty() ? events_.erase(it) : std::next(it);
        }
    auto& times = events_[key];
    expire(times);
    if (times.size() >= limit_)
        return false;
    times.push_back(now);
    return true;
}

} // namespace voyalto
