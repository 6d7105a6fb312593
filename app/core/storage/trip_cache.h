#pragma once

#include <QString>

// trips kept as files on the device. Keeps no state of its own: every operation works on the files under the folder.
class TripCache {
public:
    explicit TripCache(QString documentsDir) : documentsDir_(std::move(documentsDir)) {}

private:
    QString documentsDir_;
};
