#pragma once

#include "common/json.h"
#include "db/database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace voyalto {

struct NewTrip {
    std::string title;
    int travelers = 1;
    std::string transport;
    std::string destinationName;
    std::optional<std::string> destinationNameEl;
    std::optional<std::string> startDate;
    std::optional<std::string> endDate;
    std::optional<std::string> notes;
    std::optional<double> lat, lng;
    Json plan = Json::object();
};

// Stores a trip owned by `ownerId`, who becomes its first member; returns its id.
std::int64_t createTrip(Connection& conn, std::int64_t ownerId, const NewTrip& trip);

enum class TripRole { None, Member, Owner };
TripRole tripRole(Connection& conn, std::int64_t tripId, std::int64_t userId);

// The user's trips, newest first, each in the form the app's trip reader takes.
Json tripsJson(Connection& conn, std::int64_t userId);

void setTripNotes(Connection& conn, std::int64_t tripId, const std::string& notes);

// A new plan for an existing trip: what the planner decides (title, travellers, transport,
// destination, coordinates, plan) is replaced; notes, dates, members and media stay.
void replaceTripPlan(Connection& conn, std::int64_t tripId, const NewTrip& trip);
// The trip's stored plan; an empty object when it has none.
Json tripPlan(Connection& conn, std::int64_t tripId);
void setTripPlan(Connection& conn, std::int64_t tripId, const Json& plan);

// Deletes the trip with its members and media; returns the media files to remove afterwards.
std::vector<std::string> deleteTrip(Connection& conn, std::int64_t tripId);

struct TripMember {
    std::string friendCode;
    std::optional<std::string> displayName;
    std::string role;
};
std::vector<TripMember> tripMembers(Connection& conn, std::int64_t tripId);
// False when the user was a member already.
bool addTripMember(Connection& conn, std::int64_t tripId, std::int64_t userId);
// False when the user was not a member.
bool removeTripMember(Connection& conn, std::int64_t tripId, std::int64_t userId);

} // namespace voyalto
