#pragma once

#include "common/json.h"
#include "db/database.h"
#include "media/image_ops.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace voyalto {

// One stored photo or video: a trip's when `tripId` is set, else part of the uploader's library.
struct MediaRow {
    std::int64_t id = 0;
    std::int64_t userId = 0;
    std::optional<std::int64_t> tripId;
    std::string kind; // "photo" or "video"
    std::string mime;
    std::string token; // the unguessable part of its URL
    std::string originalFile;
    std::int64_t originalBytes = 0;
    std::optional<std::string> displayFile; // the rendered edit; the original is served when unset
    std::optional<std::string> displayMime;
    std::int64_t displayBytes = 0;
    ImageEdit edit;
    std::optional<std::string> caption;
    std::optional<double> lat, lng;
    std::optional<std::string> takenAt;
    std::optional<std::string> groupLabel;

    const std::string& servedFile() const { return displayFile ? *displayFile : originalFile; }
    const std::string& servedMime() const { return displayMime ? *displayMime : mime; }
};

// The photo record clients read (id, url, kind, mime, lat, lng, caption, taken_at, group_label).
Json photoJson(const MediaRow& row);

std::optional<MediaRow> findMedia(Connection& conn, std::int64_t id);
std::optional<MediaRow> findMediaByToken(Connection& conn, const std::string& token);
// Ascending by id, so a new upload appears last.
std::vector<MediaRow> tripMedia(Connection& conn, std::int64_t tripId);
// Newest first.
std::vector<MediaRow> libraryMedia(Connection& conn, std::int64_t userId);

// Bytes on disk charged to the user: every original and rendered file they uploaded.
std::int64_t usedBytes(Connection& conn, std::int64_t userId);

// Inserts `row` (id ignored) and returns it with its new id.
MediaRow insertMedia(Connection& conn, MediaRow row);
void updateRendering(Connection& conn, const MediaRow& row);
void updateGroupLabel(Connection& conn, std::int64_t id, const std::optional<std::string>& label);
void deleteMedia(Connection& conn, std::int64_t id);

// The files of `row`, for removal once the transaction that dropped it has committed.
std::vector<std::string> filesOf(const MediaRow& row);

} // namespace voyalto
