/*
 * Reads and writes trips and their membership rows through a Connection. createTrip stores the
 * trip and its owner's trip_members row together. tripRole and tripsJson read access back from
 * that table, so a user sees only trips they have a row for. Plans are stored as serialised JSON
 * text in plan_json and parsed without exceptions on read, falling back to an empty object. The
 * functions take an open Connection and leave transactions to their callers, which the two inserts
 * in createTrip rely on to stay together.
 */
#include "trips/trips.h"

#include "media/media_repo.h"

#include <ctime>

namespace voyalto {

namespace {

// Seconds since the epoch. tripMembers sorts by the added_at value set from it.
std::int64_t now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

template <class T> Json orNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

} // namespace

std::int64_t createTrip(Connection& conn, std::int64_t ownerId, const NewTrip& trip) {
    conn.exec("INSERT INTO trips (owner_id, title, travelers, transport, destination_name, "
              "destination_name_el, start_date, end_date, notes, lat, lng, plan_json, created_at) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              ownerId, trip.title, trip.travelers, trip.transport, trip.destinationName,
              trip.destinationNameEl, trip.startDate, trip.endDate, trip.notes, trip.lat, trip.lng,
              trip.plan.dump(), now());
    // Read immediately after the trips insert, before the membership insert runs.
    const auto id = conn.lastInsertId();
    conn.exec(
        "INSERT INTO trip_members (trip_id, user_id, role, added_at) VALUES (?, ?, 'owner', ?)", id,
        ownerId, now());
    return id;
}

// A stored role of "owner" maps to Owner, any other stored role to Member, and no row to None.
TripRole tripRole(Connection& conn, std::int64_t tripId, std::int64_t userId) {
    auto row = conn.query("SELECT role FROM trip_members WHERE trip_id = ? AND user_id = ?", tripId,
                          userId);
    if (!row.next())
        return TripRole::None;
    return row.text(0) == "owner" ? TripRole::Owner : TripRole::Member;
}

// Newest trips first by id, with one tripMedia query per trip. Coordinates are given only when
// both lat and lng are set. A plan_json that fails to parse, or is not an object, is sent as {}.
Json tripsJson(Connection& conn, std::int64_t userId) {
    auto row = conn.query("SELECT t.id, t.title, t.travelers, t.transport, t.destination_name, "
                          "t.destination_name_el, "
                          "t.start_date, t.end_date, t.notes, t.lat, t.lng, t.plan_json, m.role "
                          "FROM trips t JOIN trip_members m ON m.trip_id = t.id AND m.user_id = ? "
                          "ORDER BY t.id DESC",
                          userId);
    Json trips = Json::array();
    while (row.next()) {
        const auto id = row.int64(0);
        const auto lat = row.optReal(9);
        const auto lng = row.optReal(10);
        Json plan = Json::parse(row.text(11), nullptr, false);
        Json photos = Json::array();
        for (const auto& media : tripMedia(conn, id))
            photos.push_back(photoJson(media));
        const auto role = row.text(12);
        trips.push_back(Json{
            {"id", std::to_string(id)},
            {"title", row.text(1)},
            {"travelers", row.int64(2)},
            {"transport", row.text(3)},
            {"destination_name", row.text(4)},
            {"destination_name_el", orNull(row.optText(5))},
            {"start_date", orNull(row.optText(6))},
            {"end_date", orNull(row.optText(7))},
            {"notes", orNull(row.optText(8))},
            {"coordinates", lat && lng ? Json{{"lat", *lat}, {"lng", *lng}} : Json(nullptr)},
            {"plan", plan.is_object() ? plan : Json::object()},
            {"photos", std::move(photos)},
            {"role", role},
            {"is_owner", role == "owner"},
        });
    }
    return trips;
}

void setTripNotes(Connection& conn, std::int64_t tripId, const std::string& notes) {
    conn.exec("UPDATE trips SET notes = ? WHERE id = ?", notes, tripId);
}

// Only the planning columns are updated; notes, dates, owner and created_at are kept.
void replaceTripPlan(Connection& conn, std::int64_t tripId, const NewTrip& trip) {
    conn.exec("UPDATE trips SET title = ?, travelers = ?, transport = ?, destination_name = ?, "
              "destination_name_el = ?, lat = ?, lng = ?, plan_json = ? WHERE id = ?",
              trip.title, trip.travelers, trip.transport, trip.destinationName,
              trip.destinationNameEl, trip.lat, trip.lng, trip.plan.dump(), tripId);
}

// A missing trip and unreadable JSON both give {}, so callers find no "days" and handle both
// alike.
Json tripPlan(Connection& conn, std::int64_t tripId) {
    auto row = conn.query("SELECT plan_json FROM trips WHERE id = ?", tripId);
    if (!row.next())
        return Json::object();
    Json plan = Json::parse(row.text(0), nullptr, false);
    return plan.is_object() ? plan : Json::object();
}

void setTripPlan(Connection& conn, std::int64_t tripId, const Json& plan) {
    conn.exec("UPDATE trips SET plan_json = ? WHERE id = ?", plan.dump(), tripId);
}

// File names are gathered before the DELETE so the caller can remove the files once the
// transaction has committed.
std::vector<std::string> deleteTrip(Connection& conn, std::int64_t tripId) {
    std::vector<std::string> files;
    for (const auto& media : tripMedia(conn, tripId))
        for (auto& file : filesOf(media))
            files.push_back(std::move(file));
    conn.exec("DELETE FROM trips WHERE id = ?", tripId);
    return files;
}

// `m.role = 'owner' DESC` puts the owner first, because true (1) sorts before false (0). The rest
// follow in the order they were added, with ties broken by user id.
std::vector<TripMember> tripMembers(Connection& conn, std::int64_t tripId) {
    auto row = conn.query("SELECT u.friend_code, u.display_name, m.role FROM trip_members m "
                          "JOIN users u ON u.id = m.user_id WHERE m.trip_id = ? "
                          "ORDER BY m.role = 'owner' DESC, m.added_at, u.id",
                          tripId);
    std::vector<TripMember> members;
    while (row.next())
        members.push_back(TripMember{row.text(0), row.optText(1), row.text(2)});
    return members;
}

// Returns true only if a row was actually inserted; an ignored insert leaves changes() at 0.
bool addTripMember(Connection& conn, std::int64_t tripId, std::int64_t userId) {
    conn.exec("INSERT OR IGNORE INTO trip_members (trip_id, user_id, role, added_at) "
              "VALUES (?, ?, 'member', ?)",
              tripId, userId, now());
    return conn.changes() > 0;
}

// Only 'member' rows match, so the owner's row can never be deleted here. Returns false when
// nothing matched.
bool removeTripMember(Connection& conn, std::int64_t tripId, std::int64_t userId) {
    conn.exec("DELETE FROM trip_members WHERE trip_id = ? AND user_id = ? AND role = 'member'",
              tripId, userId);
    return conn.changes() > 0;
}

} // namespace voyalto
