/*
 * Converts a queued upload to and from its JSON form in the queue file, and makes a copy with a
 * changed blocked reason. fromJson needs localId, type, localFilePath and createdAt; the other
 * fields may be absent. The type is stored as the text "tripPhoto" or "userPhoto", and any other
 * text fails the read.
 */
#include "core/storage/pending_upload.h"

namespace {
// An absent coordinate becomes a default-constructed Json value instead of a number.
Json number(const std::optional<double>& value) { return value ? Json(*value) : Json(); }
} // namespace

PendingUpload PendingUpload::fromJson(const Json& json)
{
    PendingUpload item;
    item.localId = json::requiredString(json, "localId");
    const QString type = json::requiredString(json, "type");
    if (type == QLatin1String("tripPhoto"))
        item.type = PendingUploadType::tripPhoto;
    else if (type == QLatin1String("userPhoto"))
        item.type = PendingUploadType::userPhoto;
    else
        throw JsonTypeError();
    item.tripId = json::optionalString(json, "tripId");
    item.localFilePath = json::requiredString(json, "localFilePath");
    item.caption = json::optionalString(json, "caption");
    item.lat = json::optionalNumber(json, "lat");
    item.lng = json::optionalNumber(json, "lng");
    item.takenAt = json::optionalString(json, "takenAt");
    // Stored as an ISO string and parsed back, mirroring toJson.
    item.createdAt = LocalDateTime::fromIsoString(json::requiredString(json, "createdAt"));
    item.blockedReason = json::optionalString(json, "blockedReason");
    return item;
}

Json PendingUpload::toJson() const
{
    Json json = Json::object();
    json["localId"] = json::value(localId);
    json["type"] = type == PendingUploadType::tripPhoto ? "tripPhoto" : "userPhoto";
    json["tripId"] = json::value(tripId);
    json["localFilePath"] = json::value(localFilePath);
    json["caption"] = json::value(caption);
    json["lat"] = number(lat);
    json["lng"] = number(lng);
    json["takenAt"] = json::value(takenAt);
    json["createdAt"] = json::value(createdAt.toIsoString());
    json["blockedReason"] = json::value(blockedReason);
    return json;
}

PendingUpload PendingUpload::withBlockedReason(std::optional<QString> reason) const
{
    // Returns a changed copy so the queue can replace the item in place; passing nullopt unblocks
    // it.
    PendingUpload copy = *this;
    copy.blockedReason = std::move(reason);
    return copy;
}
