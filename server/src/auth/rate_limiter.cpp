/*
 * Implements LoginRateLimiter. Each key maps to a deque of failure times, oldest at the front. All
 * public methods take the mutex before touching either map. `recent` trims entries older than the
 * window before counting. `blocked` compares those counts with the limits, `recordFailure` appends
 * the current time under both keys, and `recordSuccess` forgets an e-mail's failures.
 */
#include "auth/rate_limiter.h"

namespace voyalto {

namespace {

// Beyond this many tracked keys, stale ones are dropped so that a flood of made-up e-mails cannot
// grow memory without bound.
constexpr std::size_t pruneThreshold = 10000;

} // namespace

std::size_t LoginRateLimiter::recent(std::deque<Clock::time_point>& times, Clock::time_point now) {
    // Times are appended in steady_clock order, so expired entries are always at the front and
    // popping stops at the first one still inside the window.
    while (!times.empty() && now - times.front() > limits_.window)
        times.pop_front();
    return times.size();
}

bool LoginRateLimiter::blocked(const std::string& email, const std::string& address) {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    // operator[] inserts an empty deque for a key never seen before, so even checks with no
    // failure add keys. Only pruneIfLarge removes them.
    return recent(byEmail_[email], now) >= limits_.perEmail ||
           recent(byAddress_[address], now) >= limits_.perAddress;
}

void LoginRateLimiter::recordFailure(const std::string& email, const std::string& address) {
    std::lock_guard lock(mutex_);
    const auto now = Clock::now();
    pruneIfLarge(now);
    byEmail_[email].push_back(now);
    byAddress_[address].push_back(now);
}

void LoginRateLimiter::recordSuccess(const std::string& email) {
    std::lock_guard lock(mutex_);
    byEmail_.erase(email);
}

void LoginRateLimiter::pruneIfLarge(Clock::time_point now) {
    // A map is swept only once it reaches 10000 keys. The sweep erases every key with no failure
    // left inside the window.
    for (auto* map : {&byEmail_, &byAddress_}) {
        if (map->size() < pruneThreshold)
            continue;
        for (auto it = map->begin(); it != map->end();)
            it = recent(it->second, now) == 0 ? map->erase(it) : std::next(it);
    }
}

} // namespace voyalto
