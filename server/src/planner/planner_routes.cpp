/*
 * Serves the two planner endpoints. The wizard validates the traveller's answers, builds a plan
 * for a catalogued destination and, for a signed-in user, saves it as a trip. The second endpoint
 * adds a chosen naturist beach as a stop to a trip's stored plan. Request bodies are parsed and
 * checked before any database work, so a malformed request fails with 400 before a transaction
 * opens. Each handler then does all its reads and writes inside one ctx.db.transaction and sends
 * the JSON it returns. Naturist beaches are shown or added only after adultConfirmed passes for
 * the request and user.
 */
#include "planner/planner_routes.h"

#include "auth/auth_routes.h"
#include "catalog/catalog_repo.h"
#include "db/database.h"
#include "http/http_error.h"
#include "http/messages.h"
#include "http/request_util.h"
#include "planner/naturist_gate.h"
#include "planner/planner.h"
#include "trips/trips.h"

#include <algorithm>
#include <array>

namespace voyalto {

namespace {

// The only accepted transport and season values. Matching is exact and case-sensitive, so "Car" or
// "train " is rejected with the field's own message.
constexpr std::array transports = {"car", "plane", "bus", "train", "boat", "motorbike"};
constexpr std::array seasons = {"spring", "summer", "autumn", "winter"};

// When the traveller adds a naturist beach, it becomes an afternoon stop: the light is softer
// and the morning crowds of the nearby beaches have thinned.
constexpr const char* beachStopTime = "16:00";

// Linear search comparing the string to each C string, for example "boat" is found in transports
// and "Boat" is not.
template <std::size_t N>
bool oneOf(const std::string& value, const std::array<const char*, N>& set) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

// A missing key or a non-string value (number, null, object) gives 400 badJson. An empty string is
// accepted and returned as is.
std::string requiredText(const Json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string())
        throw HttpError(400, messages::badJson);
    return *it;
}

// An absent key and an explicit null both mean "not given". Any other non-string value is a 400
// rather than being ignored.
std::optional<std::string> optionalText(const Json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw HttpError(400, messages::badJson);
    return it->get<std::string>();
}

// Floats such as 3.0 fail is_number_integer and give badJson. The value is compared as 64-bit
// before narrowing, so 5000000000 is rejected with `problem` instead of being truncated to an int.
int requiredInteger(const Json& body, const char* key, int low, int high, const char* problem) {
    const auto it = body.find(key);
    if (it == body.end() || !it->is_number_integer())
        throw HttpError(400, messages::badJson);
    const auto value = it->get<std::int64_t>();
    if (value < low || value > high)
        throw HttpError(400, problem);
    return static_cast<int>(value);
}

// The checks run in the order days (1 to 14), travelers (1 to 20), transport, season, pace, so a
// body with several bad fields reports the first of these. Pace may only be "relaxed", "full",
// absent or null.
PlanAnswers readAnswers(const Json& body) {
    PlanAnswers answers;
    answers.days = requiredInteger(body, "days", 1, 14, messages::invalidDays);
    answers.travelers = requiredInteger(body, "travelers", 1, 20, messages::invalidTravelers);
    answers.transport = requiredText(body, "transport");
    if (!oneOf(answers.transport, transports))
        throw HttpError(400, messages::invalidTransport);
    answers.season = requiredText(body, "season");
    if (!oneOf(answers.season, seasons))
        throw HttpError(400, messages::invalidSeason);
    answers.pace = optionalText(body, "pace");
    if (answers.pace && *answers.pace != "relaxed" && *answers.pace != "full")
        throw HttpError(400, messages::invalidPace);
    return answers;
}

// Builds the row data saved by createTrip or replaceTripPlan. Dates and notes are left at their
// defaults. replaceTripPlan does not write those columns, so re-planning an existing trip keeps
// its notes and dates.
NewTrip tripFor(const Destination& d, const Json& plan, const PlanAnswers& answers) {
    NewTrip trip;
    trip.title = plan["title"];
    trip.travelers = answers.travelers;
    trip.transport = answers.transport;
    trip.destinationName = d.name;
    trip.destinationNameEl = d.nameEl;
    trip.lat = d.lat;
    trip.lng = d.lng;
    trip.plan = plan;
    return trip;
}

// Anonymous callers still receive the plan, with "saved" false and "tripId" null. The body is
// fully validated before the current user is looked up.
void wizard(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto body = jsonBody(req);
    const auto slug = requiredText(body, "destinationSlug");
    const auto answers = readAnswers(body);
    const auto passedTripId = optionalText(body, "tripId");
    const auto user = currentUser(ctx, req);

    // The destination lookup, plan, gate check and trip write share one transaction, so an unknown
    // slug (404) or any later throw leaves nothing written.
    auto reply = ctx.db.transaction([&](Connection& conn) {
        const auto destination = findDestination(conn, slug);
        if (!destination)
            throw HttpError(404, messages::unknownDestination);
        const auto plan = generatePlan(*destination, answers);
        // A destination counts as naturist when its "naturist" content is non-empty. The gate
        // applies only to such destinations and only while adult confirmation is missing.
        const bool naturist = !destination->content["naturist"].empty();
        const bool gate = naturist && !adultConfirmed(conn, req, user);

        // Only a signed-in user's plan is kept; a trip id they own is planned again in place,
        // anything else (another user's trip, a stale id) gets a trip of its own.
        Json tripId = nullptr;
        if (user) {
            const auto trip = tripFor(*destination, plan, answers);
            // An id that does not parse becomes nullopt and falls through to createTrip. So does
            // an id for a trip where the user is only a Member.
            const auto owned = passedTripId ? parseId(*passedTripId) : std::nullopt;
            if (owned && tripRole(conn, *owned, user->id) == TripRole::Owner) {
                replaceTripPlan(conn, *owned, trip);
                // Trip ids are sent as strings in every reply.
                tripId = std::to_string(*owned);
            } else {
                tripId = std::to_string(createTrip(conn, user->id, trip));
            }
        }

        // "naturistBeaches" is always an array: empty when the destination has no naturist content
        // or the gate is up.
        Json out{{"destination", Json{{"slug", destination->slug},
                                      {"name", destination->name},
                                      {"nameEl", destination->nameEl},
                                      {"countryName", destination->countryName},
                                      {"countryNameEl", destination->countryNameEl}}},
                 {"plan", plan},
                 {"saved", user.has_value()},
                 {"tripId", tripId},
                 {"kidsActivities", destination->content["kids"]},
                 {"nightlife", destination->content["nightlife"]},
                 {"hasNaturistContent", naturist},
                 {"naturistGateRequired", gate},
                 {"naturistBeaches",
                  naturist && !gate ? naturistBeachesJson(*destination) : Json::array()}};
        // "contentAdvisory" is added only in the same case in which the beaches are listed.
        // Otherwise the key is absent.
        if (naturist && !gate)
            out["contentAdvisory"] = Json{{"summary", destination->content["naturistSummary"]}};
        return out;
    });
    sendJson(res, 200, reply);
}

// The day that visits the beach's area, else the last day.
Json& dayForArea(Json& days, const std::string& area) {
    // Returns the first day whose "area" matches. Days without "area" compare as the empty string.
    // The caller must pass a non-empty array, because back() on an empty one is undefined; the
    // check before the call guarantees this.
    for (auto& day : days)
        if (day.value("area", std::string()) == area)
            return day;
    return days.back();
}

// Any member of the trip may add a beach, not only the owner. Membership is checked before age, so
// a non-member gets the same 404 as for a missing trip and never learns whether it exists.
void addNaturistBeach(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    const auto body = jsonBody(req);
    const auto tripText = requiredText(body, "tripId");
    const auto beachName = requiredText(body, "beachName");
    const auto area = requiredText(body, "area");
    const auto tripId = parseId(tripText);
    if (!tripId)
        throw HttpError(404, messages::notFound);

    auto reply = ctx.db.transaction([&](Connection& conn) {
        if (tripRole(conn, *tripId, user.id) == TripRole::None)
            throw HttpError(404, messages::notFound);
        if (!adultConfirmed(conn, req, user))
            throw HttpError(403, messages::ageNotConfirmed);
        auto plan = tripPlan(conn, *tripId);
        // The destination comes from the plan stored with the trip, not from the request, so the
        // beach must belong to the trip's own destination.
        const auto slug = plan.value("destinationSlug", std::string());
        const auto destination = findDestination(conn, slug);
        if (!destination)
            throw HttpError(404, messages::unknownBeach);
        const auto& beaches = destination->content["naturist"];
        // A beach matches only when both its name and area equal the request's.
        const auto beach = std::find_if(beaches.begin(), beaches.end(), [&](const Json& b) {
            return b["name"] == beachName && b["area"] == area;
        });
        auto& days = plan["days"];
        if (beach == beaches.end() || !days.is_array() || days.empty())
            throw HttpError(404, messages::unknownBeach);

        auto& day = dayForArea(days, area);
        auto& stops = day["stops"];
        const std::string label = "Naturist παραλία: " + beachName;
        // The label doubles as a duplicate key. Adding the same beach twice writes nothing the
        // second time but still replies ok with the day number.
        const bool present = std::any_of(stops.begin(), stops.end(),
                                         [&](const Json& s) { return s["label"] == label; });
        if (!present) {
            stops.push_back(Json{{"time", beachStopTime},
                                 {"label", label},
                                 {"note", area + ". " + (*beach)["bestTime"].get<std::string>()}});
            // Times are "HH:MM" strings, so text order is clock order, for example "09:30" <
            // "16:00" < "19:00". The stable sort keeps the existing order among equal times, so
            // the beach lands after any stop already set for 16:00.
            std::stable_sort(stops.begin(), stops.end(), [](const Json& a, const Json& b) {
                return a["time"].get<std::string>() < b["time"].get<std::string>();
            });
            // The stored plan is rewritten only when a stop was actually added.
            setTripPlan(conn, *tripId, plan);
        }
        // "day" is the number of the day that received, or already held, the beach.
        return Json{{"ok", true}, {"day", day["day"]}};
    });
    sendJson(res, 200, reply);
}

} // namespace

// The same paths the app calls; both handlers are wrapped by route with the shared Context.
void registerPlannerRoutes(httplib::Server& server, Context& ctx) {
    server.Post("/api/wizard.php", route(ctx, wizard));
    server.Post("/api/trip-naturist-note.php", route(ctx, addNaturistBeach));
}

} // namespace voyalto
