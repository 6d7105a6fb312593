/*
 * Reads catalog cards and their cover photos from server JSON; any wrongly typed key throws
 * JsonTypeError and fails the whole card.
 */
#include "core/models/destination_card.h"

DestinationPhoto DestinationPhoto::fromJson(const Json& json) {
    DestinationPhoto photo;
    photo.url = json::requiredString(json, "url");
    json::optionalString(json, "author");
    json::optionalString(json, "license");
    return photo;
}

DestinationCard DestinationCard::fromJson(const Json& json) {
    DestinationCard card;
    card.slug = json::requiredString(json, "slug");
    card.name = json::requiredString(json, "name");
    card.nameEl = json::optionalString(json, "name_el");
    card.countryName = json::optionalString(json, "country_name");
    card.countryNameEl = json::optionalString(json, "country_name_el");
    // Missing or null gives no photo; any other non-object value throws when the photo's keys are
    // read.
    if (!json::isAbsent(json, "photo"))
        card.photo = DestinationPhoto::fromJson(json.at("photo"));
    return card;
}
