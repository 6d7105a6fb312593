/*
 * Turns the server's plan answer into a PlanResult. The days and season warning come from the
 * nested "plan" object; the activity lists, beaches, flags and advisory come from the top level. A
 * wrongly typed member anywhere, even inside one list element, throws JsonTypeError and no result
 * is returned.
 */
#include "core/models/plan_result.h"

#include "core/models/json_members.h"

namespace {

// Each array element goes to T::fromJson, which throws on a non-object; a missing or null list is
// empty.
template <typename T> QList<T> readList(const Json& obj, const char* key) {
    QList<T> out;
    for (const Json& item : json::optionalArray(obj, key))
        out.append(T::fromJson(item));
    return out;
}

} // namespace

TravellerActivity TravellerActivity::fromJson(const Json& json) {
    TravellerActivity activity;
    activity.name = json::stringOr(json, "name", QString());
    activity.category = json::stringOr(json, "category", QString());
    activity.description = json::stringOr(json, "description", QString());
    activity.ageRange = json::optionalString(json, "ageRange");
    activity.tip = json::optionalString(json, "tip");
    return activity;
}

PlanResult PlanResult::fromJson(const Json& json) {
    const Json* plan = json::optionalObject(json, "plan");
    if (!plan)
        throw JsonTypeError();

    PlanResult result;
    result.days = readList<PlanDay>(*plan, "days");
    result.kidsActivities = readList<TravellerActivity>(json, "kidsActivities");
    result.nightlife = readList<TravellerActivity>(json, "nightlife");
    result.naturistBeaches = readList<NaturistBeach>(json, "naturistBeaches");

    if (const Json* destination = json::optionalObject(json, "destination")) {
        // Destination names are type-checked only; nothing of them is kept.
        json::optionalString(*destination, "name");
        json::optionalString(*destination, "nameEl");
    }
    result.tripId = json::optionalString(json, "tripId");
    result.saved = json::isTrue(json, "saved");
    result.seasonWarning = json::optionalString(*plan, "seasonWarning");
    result.hasNaturistContent = json::isTrue(json, "hasNaturistContent");
    result.naturistGateRequired = json::isTrue(json, "naturistGateRequired");
    // summary stays none when the advisory or its summary is missing.
    if (const Json* advisory = json::optionalObject(json, "contentAdvisory"))
        result.summary = json::optionalString(*advisory, "summary");
    return result;
}
