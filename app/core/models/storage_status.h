#pragma once

#include "core/models/json.h"

#include <QString>

// The account's storage quota.
struct StorageStatus {
    qint64 quotaBytes = 0;
    qint64 usedBytes = 0;
    qint64 remainingBytes = 0;
    double percentUsed = 0;

    static StorageStatus fromJson(const Json& json);

    // A full account (nothing remaining) is not "almost" full.
    bool isAlmostFull() const { return remainingBytes > 0 && percentUsed >= 85.0; }

    bool operator==(const StorageStatus&) const = default;
};

// A byte count as a short text for people: "0 MB", "512 B", "1.5 KB", "100 MB".
QString formatBytes(qint64 bytes);
