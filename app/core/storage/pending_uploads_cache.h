#pragma once

#include <QString>

// the queue of photos waiting to be sent. Keeps no state of its own: every operation works on the files under the folder.
class PendingUploadsCache {
public:
    explicit PendingUploadsCache(QString documentsDir) : documentsDir_(std::move(documentsDir)) {}

private:
    QString documentsDir_;
};
