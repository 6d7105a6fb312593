/*
 * Reads one search result from a server JSON object; a missing or non-string slug, name or id
 * throws JsonTypeError, while the optional keys may be missing or null.
 */
#include "core/models/destination.h"

Destination Destination::fromJson(const Json& json) {
    Destination destination;
    json::requiredString(json, "id");
    destination.slug = json::requiredString(json, "slug");
    destination.name = json::requiredString(json, "name");
    destination.nameEl = json::optionalString(json, "name_el");
    destination.countrySlug = json::optionalString(json, "country_slug");
    destination.countryName = json::optionalString(json, "country_name");
    destination.countryNameEl = json::optionalString(json, "country_name_el");
    return destination;
}
