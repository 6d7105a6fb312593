#pragma once

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace voyalto {

// Mutual exclusion per key, for work that must not overlap for the same object but may for
// different ones: two uploads with one Idempotency-Key, two edits of one photo.
class KeyedLocks {
public:
    class Hold {
    public:
        Hold(KeyedLocks* owner, std::string key) : owner_(owner), key_(std::move(key)) {}
        Hold(Hold&& other) noexcept
            : owner_(std::exchange(other.owner_, nullptr)), key_(std::move(other.key_)) {}
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() {
            if (owner_)
                owner_->release(key_);
        }

    private:
        KeyedLocks* owner_;
        std::string key_;
    };

    // Blocks while another holder has `key`; the key is free again when the Hold is destroyed.
    Hold lock(std::string key);

private:
    void release(const std::string& key);

    std::mutex mutex_;
    std::condition_variable released_;
    std::set<std::string> held_;
};

} // namespace voyalto
