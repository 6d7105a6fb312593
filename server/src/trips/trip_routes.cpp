/*
 * Handles listing, editing notes on and deleting a user's trips, and managing the people who share
 * them. Each handler authenticates with requireUser and parses its id and body first. It then
 * checks the caller's role and makes the change in one transaction, so a denied request changes
 * nothing. Only the owner may delete a trip or add or remove other people. Any member may edit
 * notes, list members or leave. Media files of a deleted trip are removed from the media store
 * only after the transaction has returned.
 */
#include "trips/trip_routes.h"

#include "auth/auth_routes.h"
#include "db/database.h"
#include "http/http_error.h"
#include "http/messages.h"
#include "http/request_util.h"
#include "media/media_store.h"
#include "trips/trips.h"

#include <algorithm>

namespace voyalto {

namespace {

// The limit is in bytes of UTF-8 text, not characters; Greek letters take two bytes each, so the
// cap is about 100,000 of them.
constexpr std::size_t maxNotesBytes = 200'000;

// The caller's role in the trip; a trip they cannot see answers exactly like one that does not
// exist, so ids reveal nothing.
TripRole requireRole(Connection& conn, std::int64_t tripId, std::int64_t userId) {
    const auto role = tripRole(conn, tripId, userId);
    if (role == TripRole::None)
        throw HttpError(404, messages::notFound);
    return role;
}

// Members come in tripMembers order, owner first. "display_name" is null when unset, and
// "is_owner" is derived from the role text.
Json membersJson(Connection& conn, std::int64_t tripId) {
    Json members = Json::array();
    for (const auto& m : tripMembers(conn, tripId))
        members.push_back(Json{{"friend_code", m.friendCode},
                               {"display_name", m.displayName ? Json(*m.displayName) : Json()},
                               {"role", m.role},
                               {"is_owner", m.role == "owner"}});
    return members;
}

// Removes spaces and \t, \n, \v, \f, \r anywhere and uppercases only ASCII a to z, for example "
// ab 12\n" becomes "AB12". Other bytes pass through unchanged. An empty or all-whitespace code
// ends up empty.
std::string normaliseFriendCode(std::string code) {
    std::erase_if(code, [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
    });
    return code;
}

void listTrips(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    auto trips = ctx.db.transaction([&](Connection& conn) { return tripsJson(conn, user.id); });
    sendJson(res, 200, Json{{"trips", std::move(trips)}});
}

// "notes" must be present. Null clears the notes to an empty string rather than a database null.
// The size check runs before the transaction, and any member, not only the owner, may edit.
void patchTrip(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    const auto tripId = requireIdParam(req, "id");
    const auto body = jsonBody(req);
    const auto notes = body.find("notes");
    if (notes == body.end() || !(notes->is_string() || notes->is_null()))
        throw HttpError(400, messages::badJson);
    const auto text = notes->is_null() ? std::string() : notes->get<std::string>();
    if (text.size() > maxNotesBytes)
        throw HttpError(400, messages::notesTooLong);
    ctx.db.transaction([&](Connection& conn) {
        requireRole(conn, tripId, user.id);
        setTripNotes(conn, tripId, text);
    });
    sendJson(res, 200, Json{{"ok", true}});
}

// deleteTrip returns the media file names. They are removed from storage only after the
// transaction commits, so a rolled-back delete never loses files.
void removeTrip(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    const auto tripId = requireIdParam(req, "id");
    const auto files = ctx.db.transaction([&](Connection& conn) {
        if (requireRole(conn, tripId, user.id) != TripRole::Owner)
            throw HttpError(403, messages::ownerOnly);
        return deleteTrip(conn, tripId);
    });
    for (const auto& file : files)
        ctx.media.remove(file);
    sendJson(res, 200, Json{{"ok", true}});
}

void listMembers(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    const auto tripId = requireIdParam(req, "tripId");
    auto members = ctx.db.transaction([&](Connection& conn) {
        requireRole(conn, tripId, user.id);
        return membersJson(conn, tripId);
    });
    sendJson(res, 200, Json{{"members", std::move(members)}});
}

// addTripMember's result is not checked, so the reply is the current member list whether or not a
// row was inserted.
void addMember(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    const auto tripId = requireIdParam(req, "tripId");
    const auto body = jsonBody(req);
    const auto code = body.find("friendCode");
    if (code == body.end() || !code->is_string())
        throw HttpError(400, messages::badJson);
    auto members = ctx.db.transaction([&](Connection& conn) {
        if (requireRole(conn, tripId, user.id) != TripRole::Owner)
            throw HttpError(403, messages::ownerOnly);
        const auto friendUser = findUserByFriendCode(conn, normaliseFriendCode(*code));
        if (!friendUser)
            throw HttpError(404, messages::unknownFriendCode);
        addTripMember(conn, tripId, friendUser->id);
        return membersJson(conn, tripId);
    });
    sendJson(res, 200, Json{{"members", std::move(members)}});
}

// The owner removes a member by friend code; a member leaves by giving no code (or their own).
void removeMember(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    const auto tripId = requireIdParam(req, "tripId");
    // An absent friendCode parameter yields an empty string, which counts as leaving.
    const auto code = normaliseFriendCode(req.get_param_value("friendCode"));
    auto members = ctx.db.transaction([&](Connection& conn) {
        const auto role = requireRole(conn, tripId, user.id);
        const bool self = code.empty() || code == user.friendCode;
        if (self) {
            // The owner cannot leave their own trip; deleting it is the only way out.
            if (role == TripRole::Owner)
                throw HttpError(400, messages::ownerCannotLeave);
            removeTripMember(conn, tripId, user.id);
            // A member who has left gets an empty list, since they may no longer see the members.
            return Json::array();
        }
        if (role != TripRole::Owner)
            throw HttpError(403, messages::ownerOnly);
        const auto member = findUserByFriendCode(conn, code);
        // removeTripMember deletes only 'member' rows, so the owner's code, or the code of someone
        // not on the trip, gives 404.
        if (!member || !removeTripMember(conn, tripId, member->id))
            throw HttpError(404, messages::unknownFriendCode);
        return membersJson(conn, tripId);
    });
    sendJson(res, 200, Json{{"members", std::move(members)}});
}

} // namespace

// GET, PATCH and DELETE on trips.php, and GET, POST and DELETE on trip-members.php, each wrapped
// by route with the shared Context.
void registerTripRoutes(httplib::Server& server, Context& ctx) {
    server.Get("/api/trips.php", route(ctx, listTrips));
    server.Patch("/api/trips.php", route(ctx, patchTrip));
    server.Delete("/api/trips.php", route(ctx, removeTrip));
    server.Get("/api/trip-members.php", route(ctx, listMembers));
    server.Post("/api/trip-members.php", route(ctx, addMember));
    server.Delete("/api/trip-members.php", route(ctx, removeMember));
}

} // namespace voyalto
