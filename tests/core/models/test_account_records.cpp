// The account's records: the user, the storage status and its helpers.

#include "core/models/storage_status.h"
#include "core/models/user.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    qint64 bytes;
    const char* expected;
};

class FormatBytes : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatBytes, ShortTextForPeople)
{
    EXPECT_EQ(formatBytes(GetParam().bytes).toStdString(), GetParam().expected);
}

// Units step by 1024, so TB here is 1024 to the fourth power bytes.
constexpr qint64 KB = 1024, MB = KB * KB, TB = MB * MB;

// The cases pin the rules: zero and negative counts print "0 MB", not bytes; under 1024 prints
// whole bytes; whole unit values such as 1024 and values of 100 or more in their unit drop the
// decimal; others keep one decimal, so 1536 gives "1.5 KB"; TB is the largest unit, so 2048 TB is
// not carried further.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatBytes,
    ::testing::Values(FormatCase{0, "0 MB"}, FormatCase{-5, "0 MB"}, FormatCase{1, "1 B"},
                      FormatCase{512, "512 B"}, FormatCase{1023, "1023 B"},
                      FormatCase{1024, "1 KB"}, FormatCase{1536, "1.5 KB"},
                      FormatCase{100 * MB, "100 MB"}, FormatCase{TB + TB / 2, "1.5 TB"},
                      FormatCase{2048 * TB, "2048 TB"},
                      // 99.96 MB rounds up at one decimal and keeps its unit
                      FormatCase{qint64(99.96 * MB), "100.0 MB"},
                      FormatCase{qint64(150.6 * MB), "151 MB"}));

struct AlmostFullCase {
    qint64 remaining;
    double percent;
    bool expected;
};

class AlmostFull : public ::testing::TestWithParam<AlmostFullCase> {};

// Almost full needs both a positive remaining count and at least 85 percent used; a NaN percent
// compares false, so it never counts as full.
TEST_P(AlmostFull, NeedsSomethingLeftAndEightyFivePercent)
{
    // Only the two members isAlmostFull reads are set; the rest keep their defaults.
    StorageStatus s;
    s.remainingBytes = GetParam().remaining;
    s.percentUsed = GetParam().percent;
    EXPECT_EQ(s.isAlmostFull(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AlmostFull,
                         ::testing::Values(AlmostFullCase{0, 85.0, false},
                                           AlmostFullCase{1, 85.0, true},
                                           AlmostFullCase{1000, 84.9, false},
                                           AlmostFullCase{1000, 100.0, true},
                                           AlmostFullCase{1000, std::nan(""), false}));

// When rejected is true, fromJson must throw JsonTypeError and the remaining expected members are
// ignored.
struct UserCase {
    const char* name;
    const char* json;
    bool rejected;
    const char* friendCode;
    const char* mediaSync;
    bool hasDisplayName;
};

class ReadUser : public ::testing::TestWithParam<UserCase> {};

TEST_P(ReadUser, AppliesDefaultsAndRejectsWrongTypes)
{
    const UserCase& c = GetParam();
    const Json json = Json::parse(c.json);
    if (c.rejected) {
        EXPECT_THROW(OrvUser::fromJson(json), JsonTypeError);
        return;
    }
    const OrvUser user = OrvUser::fromJson(json);
    EXPECT_EQ(user.friendCode.toStdString(), c.friendCode);
    EXPECT_EQ(user.defaultMediaSync.toStdString(), c.mediaSync);
    EXPECT_EQ(user.displayName.has_value(), c.hasDisplayName);
}

// The cases show that unknown members such as "extra" are ignored, a missing friend_code reads as
// empty, a missing or null default_media_sync reads as "sync", and a numeric or missing id, a null
// email, a numeric friend_code or a non-object all throw; the last argument names each case after
// its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadUser,
    ::testing::Values(
        UserCase{"Full",
                 R"({"id":"1","email":"a@b.gr","friend_code":"ORV-2345ABCD","default_media_sync":"device_only","display_name":"Νίκος","extra":[1]})",
                 false, "ORV-2345ABCD", "device_only", true},
        UserCase{"Defaults", R"({"id":"1","email":"a@b.gr"})", false, "", "sync", false},
        UserCase{"NullMediaSync", R"({"id":"1","email":"a@b.gr","default_media_sync":null})", false,
                 "", "sync", false},
        UserCase{"NumericId", R"({"id":1,"email":"a@b.gr"})", true, "", "", false},
        UserCase{"MissingId", R"({"email":"a@b.gr"})", true, "", "", false},
        UserCase{"NullEmail", R"({"id":"1","email":null})", true, "", "", false},
        UserCase{"NumericFriendCode", R"({"id":"1","email":"a@b.gr","friend_code":7})", true, "",
                 "", false},
        UserCase{"NotAnObject", R"(["id"])", true, "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Fractional numbers are cut toward zero, so 100.9 becomes 100 and -2.5 becomes -2; the absent
// remainingBytes reads as 0, an integer percent reads as a double, and text or a boolean in a
// number member throws.
TEST(ReadStorageStatus, TruncatesNumbersAndRejectsText)
{
    const StorageStatus s = StorageStatus::fromJson(
        Json::parse(R"({"quotaBytes":100.9,"usedBytes":-2.5,"percentUsed":42})"));
    EXPECT_EQ(s.quotaBytes, 100);
    EXPECT_EQ(s.usedBytes, -2);
    EXPECT_EQ(s.remainingBytes, 0);
    EXPECT_DOUBLE_EQ(s.percentUsed, 42.0);
    EXPECT_THROW(StorageStatus::fromJson(Json::parse(R"({"percentUsed":"42"})")), JsonTypeError);
    EXPECT_THROW(StorageStatus::fromJson(Json::parse(R"({"quotaBytes":true})")), JsonTypeError);
}

} // namespace
