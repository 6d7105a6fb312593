/*
 * Reads plan days from the server's plans and from trip files, and writes them back for those
 * files. The readers are lenient about missing keys, giving "", 0 or none, but throw JsonTypeError
 * on a wrongly typed one; the writers emit keys in a fixed order, as Json keeps insertion order.
 */
#include "core/models/plan_day.h"

PlanStop PlanStop::fromJson(const Json& json) {
    PlanStop stop;
    stop.time = json::stringOr(json, "time", QString());
    stop.label = json::stringOr(json, "label", QString());
    stop.note = json::optionalString(json, "note");
    return stop;
}

Json PlanStop::toJson() const {
    Json out = Json::object();
    out["time"] = json::value(time);
    out["label"] = json::value(label);
    // Skipping an absent note keeps a missing note missing after a write and read.
    if (note)
        out["note"] = json::value(*note);
    return out;
}

HighlightPhoto HighlightPhoto::fromJson(const Json& json) {
    HighlightPhoto photo;
    photo.url = json::stringOr(json, "url", QString());
    photo.title = json::stringOr(json, "title", QString());
    photo.author = json::stringOr(json, "author", QString());
    photo.license = json::stringOr(json, "license", QString());
    photo.sourceUrl = json::stringOr(json, "sourceUrl", QString());
    return photo;
}

Json HighlightPhoto::toJson() const {
    Json out = Json::object();
    out["url"] = json::value(url);
    out["title"] = json::value(title);
    out["author"] = json::value(author);
    out["license"] = json::value(license);
    out["sourceUrl"] = json::value(sourceUrl);
    return out;
}

PlanDay PlanDay::fromJson(const Json& json) {
    PlanDay day;
    // A non-integer day such as 1.5 throws rather than being truncated.
    day.day = json::optionalInt(json, "day").value_or(0);
    day.title = json::stringOr(json, "title", QString());
    day.summary = json::stringOr(json, "summary", QString());
    day.highlight = json::optionalString(json, "highlight");
    if (!json::isAbsent(json, "highlightPhoto"))
        day.highlightPhoto = HighlightPhoto::fromJson(json.at("highlightPhoto"));
    for (const Json& stop : json::optionalArray(json, "stops"))
        day.stops.append(PlanStop::fromJson(stop));
    return day;
}

Json PlanDay::toJson() const {
    Json out = Json::object();
    // Title and summary are always written, so one that was missing on read comes back as "".
    out["day"] = day;
    out["title"] = json::value(title);
    out["summary"] = json::value(summary);
    if (highlight)
        out["highlight"] = json::value(*highlight);
    if (highlightPhoto)
        out["highlightPhoto"] = highlightPhoto->toJson();
    // Stops are always written, as an empty array when there are none.
    Json stopsJson = Json::array();
    for (const PlanStop& stop : stops)
        stopsJson.push_back(stop.toJson());
    out["stops"] = std::move(stopsJson);
    return out;
}
