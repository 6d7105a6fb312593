#pragma once

#include <QString>

// media kept on the device only. Keeps no state of its own: every operation works on the files under the folder.
class LocalMediaStore {
public:
    explicit LocalMediaStore(QString documentsDir) : documentsDir_(std::move(documentsDir)) {}

private:
    QString documentsDir_;
};
