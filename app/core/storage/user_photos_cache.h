#pragma once

#include <QString>

// the downloaded photo library. Keeps no state of its own: every operation works on the files under the folder.
class UserPhotosCache {
public:
    explicit UserPhotosCache(QString documentsDir) : documentsDir_(std::move(documentsDir)) {}

private:
    QString documentsDir_;
};
