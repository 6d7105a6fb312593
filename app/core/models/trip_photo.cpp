/*
 * Reads and writes one photo record in a single snake_case JSON shape. toJson emits every field,
 * with null for an empty one, which fromJson accepts. Apart from the id, missing keys fall back to
 * defaults.
 */
#include "core/models/trip_photo.h"

namespace {
// An empty optional is written as JSON null rather than omitted, so every key is always present.
Json number(const std::optional<double>& value) {
    return value ? Json(*value) : Json();
}
} // namespace

TripPhoto TripPhoto::fromJson(const Json& json) {
    TripPhoto photo;
    // The id is the only member that must be present; a missing url gives an empty text and a
    // missing kind gives "photo".
    photo.id = json::requiredString(json, "id");
    photo.url = json::stringOr(json, "url", QString());
    photo.kind = json::stringOr(json, "kind", QStringLiteral("photo"));
    photo.mime = json::optionalString(json, "mime");
    photo.localPath = json::optionalString(json, "local_path");
    photo.lat = json::optionalNumber(json, "lat");
    photo.lng = json::optionalNumber(json, "lng");
    photo.caption = json::optionalString(json, "caption");
    photo.takenAt = json::optionalString(json, "taken_at");
    photo.groupLabel = json::optionalString(json, "group_label");
    return photo;
}

Json TripPhoto::toJson() const {
    Json out = Json::object();
    out["id"] = json::value(id);
    out["url"] = json::value(url);
    out["kind"] = json::value(kind);
    out["mime"] = json::value(mime);
    out["local_path"] = json::value(localPath);
    out["lat"] = number(lat);
    out["lng"] = number(lng);
    out["caption"] = json::value(caption);
    out["taken_at"] = json::value(takenAt);
    out["group_label"] = json::value(groupLabel);
    return out;
}

// Copies the whole record and changes only the label; passing none clears it.
TripPhoto TripPhoto::withGroupLabel(std::optional<QString> label) const {
    TripPhoto copy = *this;
    copy.groupLabel = std::move(label);
    return copy;
}
