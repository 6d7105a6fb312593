#pragma once

#include "core/models/json.h"
#include "core/models/local_date_time.h"

#include <QString>
#include <optional>

enum class PendingUploadType { tripPhoto, userPhoto };

// One photo waiting in the upload queue, with the copy of its file in the queue's folder.
struct PendingUpload {
    QString localId; // random UUID: the item's identity, its copy's file name, its upload key
    PendingUploadType type = PendingUploadType::tripPhoto;
    std::optional<QString> tripId;
    QString localFilePath;
    std::optional<QString> caption;
    std::optional<double> lat;
    std::optional<double> lng;
    std::optional<QString> takenAt;
    LocalDateTime createdAt;
    std::optional<QString> blockedReason; // set: refused for good, with the text to show

    static PendingUpload fromJson(const Json& json);
    Json toJson() const;

    PendingUpload withBlockedReason(std::optional<QString> reason) const;

    bool operator==(const PendingUpload&) const = default;
};
