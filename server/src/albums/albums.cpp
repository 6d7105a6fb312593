/*
 * Builds every album query as SQL and turns the rows into JSON. One visibility clause,
 * `visibleToUser`, is spliced into the photo count, the cover choice, the photo list and the add
 * check. A photo therefore stops counting as soon as its user can no longer see it, without any
 * album row being removed. Ownership of the album itself is checked separately, by `ownsAlbum` and
 * the `user_id = ?` filters. The add, remove and holds functions never check ownership or
 * visibility themselves.
 */
#include "albums/albums.h"

#include "media/media_repo.h"

#include <ctime>

namespace voyalto {

namespace {

// Media `m` that user ?1 may see: their own library, or any trip they belong to.
constexpr const char* visibleToUser =
    "((m.trip_id IS NULL AND m.user_id = ?1) OR EXISTS (SELECT 1 FROM trip_members tm "
    "WHERE tm.trip_id = m.trip_id AND tm.user_id = ?1))";

// Columns in order: id, name, count of visible photos, and the token of the earliest-added visible
// photo as the cover, with rowid breaking ties. `where` is appended after `a.user_id = ?1`, so it
// must begin with AND or ORDER BY; for example "AND a.id = ?2" limits the result to one album.
std::string albumSelect(const char* where) {
    return std::string("SELECT a.id, a.name, "
                       "(SELECT COUNT(*) FROM album_photos ap JOIN media m ON m.id = ap.media_id "
                       " WHERE ap.album_id = a.id AND ") +
           visibleToUser +
           "), "
           "(SELECT m.token FROM album_photos ap JOIN media m ON m.id = ap.media_id "
           " WHERE ap.album_id = a.id AND " +
           visibleToUser +
           " ORDER BY ap.added_at, ap.rowid LIMIT 1) "
           "FROM albums a WHERE a.user_id = ?1 " +
           where;
}

// The id is sent as a string. coverUrl is null when no photo in the album is visible to the user,
// for instance an empty album or one whose only photo belongs to a trip they left.
Json readAlbum(const Statement& row) {
    return Json{{"id", std::to_string(row.int64(0))},
                {"name", row.text(1)},
                {"photoCount", row.int64(2)},
                {"coverUrl", row.isNull(3) ? Json(nullptr) : Json("/media/" + row.text(3))}};
}

// Media `m` of the kind an album request names: a trip's, or the user's own library.
const char* typeCondition(const std::string& photoType) {
    // Any value other than "trip", including an empty string, selects the user's own library.
    return photoType == "trip" ? "m.trip_id IS NOT NULL" : "m.trip_id IS NULL";
}

} // namespace

Json albumsJson(Connection& conn, std::int64_t userId) {
    auto row = conn.query(albumSelect("ORDER BY a.id DESC"), userId);
    Json albums = Json::array();
    while (row.next())
        albums.push_back(readAlbum(row));
    return albums;
}

std::optional<Json> albumJson(Connection& conn, std::int64_t userId, std::int64_t albumId) {
    // ?1 is the user and ?2 the album. An album belonging to another user yields no row, so the
    // caller gets nullopt just as for a missing id.
    auto row = conn.query(albumSelect("AND a.id = ?2"), userId, albumId);
    if (!row.next())
        return std::nullopt;
    return readAlbum(row);
}

std::int64_t createAlbum(Connection& conn, std::int64_t userId, const std::string& name) {
    conn.exec("INSERT INTO albums (user_id, name, created_at) VALUES (?, ?, ?)", userId, name,
              static_cast<std::int64_t>(std::time(nullptr)));
    return conn.lastInsertId();
}

bool deleteAlbum(Connection& conn, std::int64_t userId, std::int64_t albumId) {
    conn.exec("DELETE FROM albums WHERE id = ? AND user_id = ?", albumId, userId);
    // Zero changed rows means the id did not exist or belonged to someone else; both cases report
    // false.
    return conn.changes() > 0;
}

bool ownsAlbum(Connection& conn, std::int64_t userId, std::int64_t albumId) {
    return conn.query("SELECT 1 FROM albums WHERE id = ? AND user_id = ?", albumId, userId).next();
}

Json albumPhotosJson(Connection& conn, std::int64_t userId, std::int64_t albumId) {
    // Only ids of photos the user can still see, in the order they were added. Each one is then
    // loaded in full through findMedia so that photoJson receives the complete record.
    auto row = conn.query(std::string("SELECT m.id FROM album_photos ap JOIN media m ON m.id = "
                                      "ap.media_id WHERE ap.album_id = ?2 AND ") +
                              visibleToUser + " ORDER BY ap.added_at, ap.rowid",
                          userId, albumId);
    Json photos = Json::array();
    while (row.next()) {
        const auto media = findMedia(conn, row.int64(0));
        Json photo = photoJson(*media);
        // The photo's kind comes from whether the media has a trip. trip_id is sent as a string,
        // or as null for library media.
        photo["photoType"] = media->tripId ? "trip" : "user";
        photo["trip_id"] = media->tripId ? Json(std::to_string(*media->tripId)) : Json(nullptr);
        photos.push_back(std::move(photo));
    }
    return photos;
}

bool canAlbumPhoto(Connection& conn, std::int64_t userId, std::int64_t photoId,
                   const std::string& photoType) {
    const auto typeCheck = typeCondition(photoType);
    // Binds the user to ?1 and the photo to ?2. The media must both have the requested kind and be
    // visible to this user.
    return conn
        .query(std::string("SELECT 1 FROM media m WHERE m.id = ?2 AND ") + typeCheck + " AND " +
                   visibleToUser,
               userId, photoId)
        .next();
}

bool albumHoldsPhoto(Connection& conn, std::int64_t albumId, std::int64_t photoId,
                     const std::string& photoType) {
    // No visibility clause is applied here, so a photo the user can no longer see still counts as
    // held and can still be removed.
    return conn
        .query(std::string("SELECT 1 FROM album_photos ap JOIN media m ON m.id = ap.media_id "
                           "WHERE ap.album_id = ? AND m.id = ? AND ") +
                   typeCondition(photoType),
               albumId, photoId)
        .next();
}

void addAlbumPhoto(Connection& conn, std::int64_t albumId, std::int64_t photoId) {
    // OR IGNORE makes an insert that breaks a table constraint a silent no-op rather than an
    // error.
    conn.exec("INSERT OR IGNORE INTO album_photos (album_id, media_id, added_at) VALUES (?, ?, ?)",
              albumId, photoId, static_cast<std::int64_t>(std::time(nullptr)));
}

void removeAlbumPhoto(Connection& conn, std::int64_t albumId, std::int64_t photoId) {
    // Removing a pair that is absent changes nothing and raises nothing.
    conn.exec("DELETE FROM album_photos WHERE album_id = ? AND media_id = ?", albumId, photoId);
}

} // namespace voyalto
