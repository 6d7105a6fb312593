/*
 * Serialises work per key: lock waits until the key leaves the held set and claims it, and the
 * Hold's destructor erases it and wakes every waiter to recheck.
 */
#include "common/keyed_locks.h"

namespace voyalto {

KeyedLocks::Hold KeyedLocks::lock(std::string key) {
    std::unique_lock guard(mutex_);
    released_.wait(guard, [&] { return !held_.contains(key); });
    held_.insert(key);
    return Hold(this, std::move(key));
}

void KeyedLocks::release(const std::string& key) {
    {
        std::lock_guard guard(mutex_);
        held_.erase(key);
    }
    released_.notify_all();
}

} // namespace voyalto
