#pragma once

#include <QString>
#include <optional>

// The trip cache, the upload queue, the downloads and the media kept on the device belong to
// the account that made them. When another account signs in on the device, the previous
// owner's files move into a folder of that owner's own and the signing-in account's files (if
// it left any) come back. Nothing is deleted, and no account sees or sends another's files.
class AccountFiles {
public:
    explicit AccountFiles(QString documentsDir) : documentsDir_(std::move(documentsDir)) {}

    void switchTo(const QString& userId) const;
    // The account the files in place belong to; none before anyone signed in.
    std::optional<QString> owner() const;

private:
    QString parkingFolder(const QString& userId) const;

    QString documentsDir_;
};
