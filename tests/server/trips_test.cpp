/*
 * Tests the trips and trip-members endpoints over real HTTP against a TestServer, checking what an
 * owner, a member and a stranger may see and change. Each test gets a fresh fixture with three
 * signed-up clients and one trip stored directly for the owner. The member is added by friend code
 * through the API, so setup already exercises that path. A member lacking owner rights gets 403.
 * Anyone outside the trip gets 404, as if the trip did not exist.
 */
#include "test_server.h"

#include <gtest/gtest.h>

namespace voyalto::test {
namespace {

// An owner with one trip, a member of it, and a stranger with no part in it.
class TripsTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the server and then the clients on its port exist
    // before this body signs anyone up.
    TripsTest() {
        ownerUser = owner.signup("owner@example.com");
        memberUser = member.signup("member@example.com");
        stranger.signup("stranger@example.com");
        NewTrip trip;
        trip.title = "Κρήτη";
        trip.travelers = 2;
        trip.transport = "car";
        trip.destinationName = "Crete";
        trip.destinationNameEl = "Κρήτη";
        trip.startDate = "2026-07-01";
        trip.lat = 35.2;
        trip.lng = 24.9;
        trip.plan = Json{{"days", Json::array({Json{{"day", 1}, {"title", "Χανιά"}}})}};
        // The user id is taken from the JSON as a string; createTrip parses it as a decimal
        // number.
        tripId = server.createTrip(ownerUser["id"], trip);
        auto added = owner.post("/api/trip-members.php?tripId=" + tripId,
                                Json{{"friendCode", memberUser["friend_code"]}});
        // EXPECT rather than ASSERT, because fatal gtest assertions cannot be used in a
        // constructor.
        EXPECT_EQ(added.status, 200) << added.body;
    }

    // Checks that the client sees exactly one trip and returns it.
    Json onlyTrip(Client& client) {
        auto reply = client.get("/api/trips.php");
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.json["trips"].size(), 1u);
        return reply.json["trips"][0];
    }

    TestServer server;
    // Each Client keeps its own cookies, so these are three separate sessions.
    Client owner{server.port()}, member{server.port()}, stranger{server.port()};
    Json ownerUser, memberUser;
    std::string tripId;
};

TEST_F(TripsTest, ListGivesEachUserTheirRole) {
    const auto mine = onlyTrip(owner);
    EXPECT_EQ(mine["id"], tripId);
    EXPECT_EQ(mine["role"], "owner");
    EXPECT_EQ(mine["is_owner"], true);
    EXPECT_EQ(mine["title"], "Κρήτη");
    EXPECT_EQ(mine["travelers"], 2);
    EXPECT_EQ(mine["destination_name_el"], "Κρήτη");
    EXPECT_EQ(mine["start_date"], "2026-07-01");
    // end_date was never set, so it comes back null, while photos come back as an empty array
    // rather than null.
    EXPECT_TRUE(mine["end_date"].is_null());
    EXPECT_EQ(mine["coordinates"], (Json{{"lat", 35.2}, {"lng", 24.9}}));
    EXPECT_EQ(mine["plan"]["days"][0]["title"], "Χανιά");
    EXPECT_EQ(mine["photos"], Json::array());

    const auto shared = onlyTrip(member);
    EXPECT_EQ(shared["role"], "member");
    EXPECT_EQ(shared["is_owner"], false);

    // A signed-in stranger gets an empty list, while a client with no session gets 401.
    EXPECT_EQ(stranger.get("/api/trips.php").json["trips"], Json::array());
    EXPECT_EQ(Client(server.port()).get("/api/trips.php").status, 401);
}

TEST_F(TripsTest, MembersEditNotesStrangersCannot) {
    EXPECT_EQ(member.patch("/api/trips.php?id=" + tripId, Json{{"notes", "Βιβλία για την παραλία"}})
                  .status,
              200);
    EXPECT_EQ(onlyTrip(owner)["notes"], "Βιβλία για την παραλία");

    auto refused = stranger.patch("/api/trips.php?id=" + tripId, Json{{"notes", "hacked"}});
    // The stranger gets 404 rather than 403, and the next check shows the notes unchanged.
    EXPECT_EQ(refused.status, 404);
    EXPECT_TRUE(refused.json["error"].is_string());
    EXPECT_EQ(onlyTrip(owner)["notes"], "Βιβλία για την παραλία");

    // Clearing notes stores an empty string, unlike notes that were never set, which read back as
    // null.
    EXPECT_EQ(owner.patch("/api/trips.php?id=" + tripId, Json{{"notes", ""}}).status, 200);
    EXPECT_EQ(onlyTrip(member)["notes"], "");
}

TEST_F(TripsTest, MalformedOrUnknownTripIdsMatchNothing) {
    // Each id must match nothing: empty, non-numeric, zero, a leading zero, negative, encoded
    // extra words, an unknown number, and a real id with trailing text.
    for (const std::string& id : std::vector<std::string>{"", "abc", "0", "01", "-1",
                                                          "1%20OR%20true", "999", tripId + "x"}) {
        auto reply = owner.patch("/api/trips.php?id=" + id, Json{{"notes", "x"}});
        EXPECT_EQ(reply.status, 404) << "id " << id;
    }
    EXPECT_TRUE(onlyTrip(owner)["notes"].is_null());
}

TEST_F(TripsTest, OnlyTheOwnerManagesMembers) {
    Client third(server.port());
    const auto thirdUser = third.signup("third@example.com");
    const std::string path = "/api/trip-members.php?tripId=" + tripId;

    // Inside the trip without owner rights gives 403; outside it gives 404.
    EXPECT_EQ(member.post(path, Json{{"friendCode", thirdUser["friend_code"]}}).status, 403);
    EXPECT_EQ(stranger.post(path, Json{{"friendCode", thirdUser["friend_code"]}}).status, 404);
    EXPECT_EQ(stranger.get(path).status, 404);
    EXPECT_EQ(third.get("/api/trips.php").json["trips"], Json::array());

    auto unknown = owner.post(path, Json{{"friendCode", "ORV-AAAAAAAA"}});
    EXPECT_EQ(unknown.status, 404);
    EXPECT_TRUE(unknown.json["error"].is_string());

    // Codes are typed by hand: case and stray spaces do not matter.
    std::string typed = thirdUser["friend_code"];
    for (auto& c : typed)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto added = owner.post(path, Json{{"friendCode", " " + typed}});
    ASSERT_EQ(added.status, 200) << added.body;
    // The returned list counts the owner too: owner, member and third make 3.
    EXPECT_EQ(added.json["members"].size(), 3u);
    EXPECT_EQ(onlyTrip(third)["role"], "member");

    // The owner removes a member by naming their friend code in the query.
    auto removed = owner.del(path + "&friendCode=" + thirdUser["friend_code"].get<std::string>());
    EXPECT_EQ(removed.status, 200);
    EXPECT_EQ(third.get("/api/trips.php").json["trips"], Json::array());
}

TEST_F(TripsTest, AMemberCanLeaveTheOwnerCannot) {
    const std::string path = "/api/trip-members.php?tripId=" + tripId;
    auto ownerLeaves = owner.del(path);
    // A DELETE without a friend code means leaving the trip: 400 for the owner, 200 for a member.
    EXPECT_EQ(ownerLeaves.status, 400);
    EXPECT_TRUE(ownerLeaves.json["error"].is_string());

    EXPECT_EQ(member.del(path).status, 200);
    EXPECT_EQ(member.get("/api/trips.php").json["trips"], Json::array());
    EXPECT_EQ(member.patch("/api/trips.php?id=" + tripId, Json{{"notes", "x"}}).status, 404);
    // After the member leaves, only the owner remains in the list.
    EXPECT_EQ(owner.get(path).json["members"].size(), 1u);
}

TEST_F(TripsTest, OnlyTheOwnerDeletesTheTripAndItsMediaGoWithIt) {
    auto photo =
        member.upload("/api/trip-photos.php?tripId=" + tripId, {photoPart(gradientJpeg(8, 8))});
    ASSERT_EQ(photo.status, 201) << photo.body;
    // The reply's url is relative to the API root, hence the "/api" prefix.
    const auto url = "/api" + photo.json["photo"]["url"].get<std::string>();

    EXPECT_EQ(member.del("/api/trips.php?id=" + tripId).status, 403);
    EXPECT_EQ(stranger.del("/api/trips.php?id=" + tripId).status, 404);
    EXPECT_EQ(onlyTrip(owner)["photos"].size(), 1u);

    EXPECT_EQ(owner.del("/api/trips.php?id=" + tripId).status, 200);
    EXPECT_EQ(owner.get("/api/trips.php").json["trips"], Json::array());
    EXPECT_EQ(member.get("/api/trips.php").json["trips"], Json::array());
    // After the trip is deleted, its photo URL is gone, and the uploader's used storage drops back
    // to 0.
    EXPECT_EQ(stranger.get(url).status, 404);
    EXPECT_EQ(member.get("/api/storage.php").json["storage"]["usedBytes"], 0);
}

} // namespace
} // namespace voyalto::test
