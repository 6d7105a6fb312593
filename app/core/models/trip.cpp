/*
 * Converts trips between three JSON shapes: the server's loose trips list, the app's strict cache
 * file, and back to that cache file. fromApiJson accepts the server's variations: a plan stored as
 * text, integer coordinates, and an owner flag sent as a number or a boolean. fromCacheJson
 * rejects anything toCacheJson would not have written. copyWith makes the small device-side edits
 * between those steps. The helpers in the anonymous namespace each read one member, and each
 * returns a value or throws JsonTypeError.
 */
#include "core/models/trip.h"

namespace {

// The member itself, or null when it is missing; the value must be an object.
const Json& member(const Json& obj, const char* key) {
    // One shared null is returned by reference for every missing key, so callers can test
    // is_null() without copying.
    static const Json null;
    const auto it = json::object(obj).find(key);
    return it == obj.end() ? null : *it;
}

// A member that must be present and either a string or null.
std::optional<QString> presentNullableString(const Json& obj, const char* key) {
    // A key that is absent throws, but an explicit null is accepted and gives none. That is how
    // the cache tells a field it wrote as empty from a file it did not write.
    if (!json::object(obj).contains(key))
        throw JsonTypeError();
    return json::optionalString(obj, key);
}

// A missing "days" member reads as null here and is rejected with the same error as a non-array.
const Json& requiredArray(const Json& obj, const char* key) {
    const Json& value = member(obj, key);
    if (!value.is_array())
        throw JsonTypeError();
    return value;
}

// No text or null gives none. Any other text must parse as an ISO date and time through
// LocalDateTime.
std::optional<LocalDateTime> optionalDateTime(const Json& obj, const char* key) {
    const std::optional<QString> text = json::optionalString(obj, key);
    if (!text)
        return std::nullopt;
    return LocalDateTime::fromIsoString(*text);
}

QList<PlanDay> readDays(const Json& array) {
    QList<PlanDay> days;
    for (const Json& day : array)
        days.append(PlanDay::fromJson(day));
    return days;
}

QList<TripPhoto> readPhotos(const Json& array) {
    QList<TripPhoto> photos;
    for (const Json& photo : array)
        photos.append(TripPhoto::fromJson(photo));
    return photos;
}

// The server stores the plan as it came from the planner: sometimes an object, sometimes the
// same object serialized into a string. An empty string means no plan.
Json apiPlan(const Json& trip) {
    // A null or missing plan, and an empty string, both become an empty object, so the optional
    // "days" lookup that follows finds nothing rather than failing.
    const Json& plan = member(trip, "plan");
    if (plan.is_null())
        return Json::object();
    if (plan.is_string()) {
        const auto& text = plan.get_ref<const std::string&>();
        if (text.empty())
            return Json::object();
        Json parsed = json::parse(QByteArray::fromStdString(text));
        // The result is discarded; the call is there so that text which parses to an array or a
        // number is refused like a plan of the wrong type.
        json::object(parsed);
        return parsed;
    }
    return json::object(plan);
}

// The server sends any numbers; integers are widened.
std::optional<Coordinates> apiCoordinates(const Json& trip) {
    const Json& value = member(trip, "coordinates");
    if (value.is_null())
        return std::nullopt;
    // Both members must be numbers. For example, {"lat": 48, "lng": 2} becomes 48.0 and 2.0, while
    // a missing "lng" reads as null and throws.
    const Json& lat = member(value, "lat");
    const Json& lng = member(value, "lng");
    if (!lat.is_number() || !lng.is_number())
        throw JsonTypeError();
    return Coordinates{lat.get<double>(), lng.get<double>()};
}

// Our own files always hold reals here; an integer means the file was not written by us.
std::optional<Coordinates> cacheCoordinates(const Json& trip) {
    const Json& value = member(trip, "coordinates");
    if (value.is_null())
        return std::nullopt;
    // Every member is checked, not only lat and lng, so {"lat": 48.0, "lng": 2} throws because 2
    // is an integer.
    for (const auto& item : json::object(value).items()) {
        if (!item.value().is_number_float())
            throw JsonTypeError();
    }
    if (!value.contains("lat") || !value.contains("lng"))
        throw JsonTypeError();
    return Coordinates{value.at("lat").get<double>(), value.at("lng").get<double>()};
}

// The server has sent both 1 and true for an owner; anything else, "1" included, is not one.
bool apiIsOwner(const Json& trip) {
    // A missing member reads as null and gives false. Also, true gives true, 1 and 1.0 give true,
    // and 2 or "1" give false.
    const Json& value = member(trip, "is_owner");
    if (value.is_boolean())
        return value.get<bool>();
    return value.is_number() && value.get<double>() == 1.0;
}

// Writes the ISO text or a JSON null, the form optionalDateTime reads back.
Json dateTimeValue(const std::optional<LocalDateTime>& value) {
    return value ? json::value(value->toIsoString()) : Json();
}

} // namespace

Trip Trip::fromApiJson(const Json& json) {
    Trip trip;
    // The days come from inside the plan, not from the trip object itself. The device-only markers
    // dirty, localUpdatedAt and downloadedAt are never set here and keep their defaults: false and
    // none.
    trip.days = readDays(json::optionalArray(apiPlan(json), "days"));
    trip.id = json::requiredString(json, "id");
    trip.title = json::stringOr(json, "title", QString());
    // A missing or null "travelers" gives one traveller; the role falls back to "member" the same
    // way.
    trip.travelers = json::optionalInt(json, "travelers").value_or(1);
    trip.transport = json::stringOr(json, "transport", QString());
    trip.destinationName = json::stringOr(json, "destination_name", QString());
    trip.destinationNameEl = json::optionalString(json, "destination_name_el");
    trip.startDate = json::optionalString(json, "start_date");
    trip.endDate = json::optionalString(json, "end_date");
    trip.notes = json::optionalString(json, "notes");
    trip.coordinates = apiCoordinates(json);
    trip.photos = readPhotos(json::optionalArray(json, "photos"));
    trip.role = json::stringOr(json, "role", QStringLiteral("member"));
    trip.isOwner = apiIsOwner(json);
    return trip;
}

// Keys are camelCase here, unlike the server's snake_case; each field must be present except
// photos, dirty and the two timestamps.
Trip Trip::fromCacheJson(const Json& json) {
    Trip trip;
    trip.id = json::requiredString(json, "id");
    trip.title = json::requiredString(json, "title");
    trip.travelers = json::requiredInt(json, "travelers");
    trip.transport = json::requiredString(json, "transport");
    trip.destinationName = json::requiredString(json, "destinationName");
    trip.destinationNameEl = presentNullableString(json, "destinationNameEl");
    trip.startDate = presentNullableString(json, "startDate");
    trip.endDate = presentNullableString(json, "endDate");
    trip.notes = presentNullableString(json, "notes");
    trip.coordinates = cacheCoordinates(json);
    trip.days = readDays(requiredArray(json, "days"));
    trip.photos = readPhotos(json::optionalArray(json, "photos"));
    trip.role = json::requiredString(json, "role");
    trip.isOwner = json::requiredBool(json, "isOwner");
    // Only "dirty" may be absent or null, and either reads as false. Any other value must be a
    // boolean.
    const Json& dirty = member(json, "dirty");
    trip.dirty = dirty.is_null() ? false : json::requiredBool(json, "dirty");
    trip.localUpdatedAt = optionalDateTime(json, "localUpdatedAt");
    trip.downloadedAt = optionalDateTime(json, "downloadedAt");
    return trip;
}

// Writes the shape fromCacheJson demands. Coordinates are doubles, so cacheCoordinates accepts
// them on the way back, and empty optionals become nulls, which presentNullableString accepts.
Json Trip::toCacheJson() const {
    Json out = Json::object();
    out["id"] = json::value(id);
    out["title"] = json::value(title);
    out["travelers"] = travelers;
    out["transport"] = json::value(transport);
    out["destinationName"] = json::value(destinationName);
    out["destinationNameEl"] = json::value(destinationNameEl);
    out["startDate"] = json::value(startDate);
    out["endDate"] = json::value(endDate);
    out["notes"] = json::value(notes);
    out["coordinates"] =
        coordinates ? Json{{"lat", coordinates->lat}, {"lng", coordinates->lng}} : Json();
    Json daysJson = Json::array();
    for (const PlanDay& day : days)
        daysJson.push_back(day.toJson());
    out["days"] = std::move(daysJson);
    Json photosJson = Json::array();
    for (const TripPhoto& photo : photos)
        photosJson.push_back(photo.toJson());
    out["photos"] = std::move(photosJson);
    out["role"] = json::value(role);
    out["isOwner"] = isOwner;
    out["dirty"] = dirty;
    out["localUpdatedAt"] = dateTimeValue(localUpdatedAt);
    out["downloadedAt"] = dateTimeValue(downloadedAt);
    return out;
}

// Each field of changes that holds a value replaces the trip's field; empty ones leave it. So
// copyWith({.dirty = false}) clears the marker but keeps the notes.
Trip Trip::copyWith(const Changes& changes) const {
    Trip copy = *this;
    if (changes.notes)
        copy.notes = changes.notes;
    if (changes.dirty)
        copy.dirty = *changes.dirty;
    if (changes.localUpdatedAt)
        copy.localUpdatedAt = changes.localUpdatedAt;
    if (changes.downloadedAt)
        copy.downloadedAt = changes.downloadedAt;
    return copy;
}
