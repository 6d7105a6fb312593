/*
 * Reads a naturist beach, with its photo and official status, from one element of the plan answer.
 * Text fields use stringOr or optionalString, so a missing or null key gives "" or none, but a key
 * of another type throws JsonTypeError and the whole beach fails. Several keys are read only to
 * check their type and then dropped.
 */
#include "core/models/naturist_beach.h"

#include "core/models/json_members.h"

NaturistBeachPhoto NaturistBeachPhoto::fromJson(const Json& json) {
    NaturistBeachPhoto photo;
    photo.url = json::stringOr(json, "url", QString());
    photo.author = json::stringOr(json, "author", QString());
    photo.license = json::stringOr(json, "license", QString());
    json::optionalString(json, "title");
    json::optionalString(json, "caption");
    return photo;
}

// Returns an empty record; the two reads only throw when name or url is neither a string nor null.
NaturistSource NaturistSource::fromJson(const Json& json) {
    json::optionalString(json, "name");
    json::optionalString(json, "url");
    return {};
}

NaturistBeach NaturistBeach::fromJson(const Json& json) {
    NaturistBeach beach;
    beach.name = json::stringOr(json, "name", QString());
    beach.area = json::stringOr(json, "area", QString());
    beach.description = json::stringOr(json, "description", QString());
    // A status without a designation leaves it ""; a non-object status throws.
    if (const Json* status = json::optionalObject(json, "officialStatus")) {
        beach.designation = json::stringOr(*status, "designation", QString());
        if (const Json* source = json::optionalObject(*status, "source"))
            NaturistSource::fromJson(*source);
    }
    json::optionalString(json, "clothingOptionalLevel");
    beach.etiquette = json::optionalString(json, "etiquette");
    if (const Json* yoga = json::optionalObject(json, "yoga")) {
        // Only a JSON true marks yoga as available; "yes" or 1 leave it false.
        beach.yogaAvailable = json::isTrue(*yoga, "available");
        beach.yogaDescription = json::optionalString(*yoga, "description");
        json::optionalString(*yoga, "instructorCredential");
    }
    beach.access = json::optionalString(json, "access");
    beach.bestTime = json::optionalString(json, "bestTime");
    beach.parking = json::optionalString(json, "parking");
    beach.sunbeds = json::optionalString(json, "sunbeds");
    beach.beachBar = json::optionalString(json, "beachBar");
    beach.shade = json::optionalString(json, "shade");
    beach.mustKnow = json::optionalString(json, "mustKnow");
    beach.localTip = json::optionalString(json, "localTip");
    beach.avoid = json::optionalString(json, "avoid");
    if (const Json* photo = json::optionalObject(json, "photo"))
        beach.photo = NaturistBeachPhoto::fromJson(*photo);
    return beach;
}
