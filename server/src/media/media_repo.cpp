/*
 * Maps rows of the media table to MediaRow values and back, and builds the JSON record clients
 * read. Every SELECT uses the one column list below, and readRow reads by position in it, so the
 * list and readRow must change together. The write functions each run one statement on a
 * Connection the caller supplies, so the caller decides the transaction. Files on disk are never
 * touched here: callers take the names from filesOf and remove the files themselves.
 */
#include "media/media_repo.h"

#include <ctime>

namespace voyalto {

namespace {

// The order matters: readRow reads indexes 0 to 20 in exactly this sequence.
constexpr const char* columns =
    "id, user_id, trip_id, kind, mime, token, original_file, original_bytes, display_file, "
    "display_mime, display_bytes, rotation, crop_x, crop_y, crop_w, crop_h, caption, lat, lng, "
    "taken_at, group_label";

MediaRow readRow(const Statement& s) {
    MediaRow row;
    row.id = s.int64(0);
    row.userId = s.int64(1);
    // A NULL trip_id marks a library item, and tripId then stays empty.
    if (!s.isNull(2))
        row.tripId = s.int64(2);
    row.kind = s.text(3);
    row.mime = s.text(4);
    row.token = s.text(5);
    row.originalFile = s.text(6);
    row.originalBytes = s.int64(7);
    row.displayFile = s.optText(8);
    row.displayMime = s.optText(9);
    row.displayBytes = s.int64(10);
    // Rotation and the four crop fractions live in separate columns and are read back in
    // ImageEdit's field order: rotation, x, y, width, height.
    row.edit =
        ImageEdit{static_cast<int>(s.int64(11)), s.real(12), s.real(13), s.real(14), s.real(15)};
    row.caption = s.optText(16);
    row.lat = s.optReal(17);
    row.lng = s.optReal(18);
    row.takenAt = s.optText(19);
    row.groupLabel = s.optText(20);
    return row;
}

std::vector<MediaRow> readAll(Statement stmt) {
    std::vector<MediaRow> rows;
    while (stmt.next())
        rows.push_back(readRow(stmt));
    return rows;
}

// An empty optional becomes JSON null rather than a missing key, so photoJson always emits all
// nine keys.
template <class T> Json orNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// `where` is pasted in as text, so only fixed clauses go here; values are bound through the ?
// placeholders.
std::string select(const char* where) {
    return std::string("SELECT ") + columns + " FROM media " + where;
}

} // namespace

Json photoJson(const MediaRow& row) {
    // The id is sent as a string, and the URL carries the token, not the id. The mime is the
    // served one, which is the rendered file's type once an edit exists.
    return Json{{"id", std::to_string(row.id)},
                {"url", "/media/" + row.token},
                {"kind", row.kind},
                {"mime", row.servedMime()},
                {"lat", orNull(row.lat)},
                {"lng", orNull(row.lng)},
                {"caption", orNull(row.caption)},
                {"taken_at", orNull(row.takenAt)},
                {"group_label", orNull(row.groupLabel)}};
}

std::optional<MediaRow> findMedia(Connection& conn, std::int64_t id) {
    auto stmt = conn.query(select("WHERE id = ?"), id);
    if (!stmt.next())
        return std::nullopt;
    return readRow(stmt);
}

std::optional<MediaRow> findMediaByToken(Connection& conn, const std::string& token) {
    auto stmt = conn.query(select("WHERE token = ?"), token);
    if (!stmt.next())
        return std::nullopt;
    return readRow(stmt);
}

std::vector<MediaRow> tripMedia(Connection& conn, std::int64_t tripId) {
    return readAll(conn.query(select("WHERE trip_id = ? ORDER BY id"), tripId));
}

std::vector<MediaRow> libraryMedia(Connection& conn, std::int64_t userId) {
    return readAll(
        conn.query(select("WHERE user_id = ? AND trip_id IS NULL ORDER BY id DESC"), userId));
}

// COALESCE turns the SUM over no rows, which is NULL, into 0, so a user with no media reads 0. A
// row without a rendering has display_bytes 0 and adds only its original.
std::int64_t usedBytes(Connection& conn, std::int64_t userId) {
    auto stmt = conn.query(
        "SELECT COALESCE(SUM(original_bytes + display_bytes), 0) FROM media WHERE user_id = ?",
        userId);
    // An aggregate query always yields one row, so the result of next() is not checked.
    stmt.next();
    return stmt.int64(0);
}

MediaRow insertMedia(Connection& conn, MediaRow row) {
    // The 21 placeholders match the 21 listed columns in order. created_at comes from the clock in
    // seconds, not from `row`.
    conn.exec("INSERT INTO media (user_id, trip_id, kind, mime, token, original_file, "
              "original_bytes, display_file, display_mime, display_bytes, rotation, crop_x, "
              "crop_y, crop_w, crop_h, caption, lat, lng, taken_at, group_label, created_at) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              row.userId, row.tripId, row.kind, row.mime, row.token, row.originalFile,
              row.originalBytes, row.displayFile, row.displayMime, row.displayBytes,
              row.edit.rotation, row.edit.x, row.edit.y, row.edit.width, row.edit.height,
              row.caption, row.lat, row.lng, row.takenAt, row.groupLabel,
              static_cast<std::int64_t>(std::time(nullptr)));
    // The new id is read back on the same connection, and it overwrites whatever row.id held.
    row.id = conn.lastInsertId();
    return row;
}

void updateRendering(Connection& conn, const MediaRow& row) {
    // Only the rendering and edit columns change; caption, location and group label keep their
    // stored values.
    conn.exec("UPDATE media SET display_file = ?, display_mime = ?, display_bytes = ?, "
              "rotation = ?, crop_x = ?, crop_y = ?, crop_w = ?, crop_h = ? WHERE id = ?",
              row.displayFile, row.displayMime, row.displayBytes, row.edit.rotation, row.edit.x,
              row.edit.y, row.edit.width, row.edit.height, row.id);
}

void updateGroupLabel(Connection& conn, std::int64_t id, const std::optional<std::string>& label) {
    conn.exec("UPDATE media SET group_label = ? WHERE id = ?", label, id);
}

void deleteMedia(Connection& conn, std::int64_t id) {
    conn.exec("DELETE FROM media WHERE id = ?", id);
}

// The original always comes first, and the rendered file follows only when one exists.
std::vector<std::string> filesOf(const MediaRow& row) {
    std::vector<std::string> files{row.originalFile};
    if (row.displayFile)
        files.push_back(*row.displayFile);
    return files;
}

} // namespace voyalto
