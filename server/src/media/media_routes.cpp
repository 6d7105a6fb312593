/*
 * HTTP handlers for uploading, listing, editing, deleting and streaming photos and videos, both in
 * trip albums and in a user's own library. Disk and database are kept in step by ordering: new
 * files are written before the transaction that records them and removed if it fails, and files a
 * transaction drops are removed only after it commits. Named locks from ctx.locks make repeats of
 * one idempotency key wait for each other, and likewise edits and deletes of one photo. The trip
 * and library endpoints share upload, applyEdit and removeMedia and differ only in the visibility
 * check they pass in.
 */
#include "media/media_routes.h"

#include "auth/auth_routes.h"
#include "catalog/catalog_media.h"
#include "common/keyed_locks.h"
#include "common/random.h"
#include "db/database.h"
#include "http/http_error.h"
#include "http/messages.h"
#include "http/request_util.h"
#include "media/image_ops.h"
#include "media/media_repo.h"
#include "media/media_store.h"
#include "trips/trips.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <memory>

namespace voyalto {

namespace {

// Byte limits for text fields; streamChunkBytes is the most read from disk per provider call when
// serving.
constexpr std::size_t maxCaptionBytes = 2000;
constexpr std::size_t maxShortFieldBytes = 100;
constexpr std::size_t maxIdempotencyKeyBytes = 200;
constexpr std::size_t streamChunkBytes = 64 * 1024;

// --- shared checks -------------------------------------------------------------------------

std::optional<std::string> textField(const httplib::Request& req, const char* name,
                                     std::size_t maxBytes) {
    // Text fields arrive as multipart parts. A missing part gives nullopt, while a present but
    // empty one gives an empty string.
    if (!req.has_file(name))
        return std::nullopt;
    auto value = req.get_file_value(name).content;
    // An over-long value is rejected, not cut short.
    if (value.size() > maxBytes)
        throw HttpError(400, messages::invalidField);
    return value;
}

std::optional<double> coordinateField(const httplib::Request& req, const char* name, double limit) {
    const auto text = textField(req, name, maxShortFieldBytes);
    // An empty field counts as absent.
    if (!text || text->empty())
        return std::nullopt;
    double value = 0;
    // The whole text must be consumed: "12.5x" leaves `end` short and is rejected. from_chars also
    // accepts "inf" and "nan", which the isfinite test turns away, and the limit is 90 for
    // latitude and 180 for longitude.
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size() || !std::isfinite(value) ||
        std::fabs(value) > limit)
        throw HttpError(400, messages::invalidField);
    return value;
}

void requireTripMember(Context& ctx, std::int64_t tripId, std::int64_t userId) {
    // Runs in its own transaction before any file is parsed, so a non-member gets 404 without
    // costing a decode; upload checks membership again when it records the file.
    ctx.db.transaction([&](Connection& conn) {
        if (tripRole(conn, tripId, userId) == TripRole::None)
            throw HttpError(404, messages::notFound);
    });
}

Json storageJson(std::int64_t used, std::int64_t quota) {
    // Remaining bytes never go negative, and the percentage is capped at 100, with a quota of 0
    // reading as full. Example: used 150 against quota 100 gives remaining 0 and 100 percent.
    const auto remaining = std::max<std::int64_t>(0, quota - used);
    const double percent =
        quota > 0 ? std::min(100.0, 100.0 * static_cast<double>(used) / static_cast<double>(quota))
                  : 100.0;
    return Json{{"quotaBytes", quota},
                {"usedBytes", used},
                {"remainingBytes", remaining},
                {"percentUsed", percent}};
}

// --- upload --------------------------------------------------------------------------------

struct PreparedFiles {
    // `row` is complete except for userId and tripId. `written` lists the files already on disk,
    // so a later failure can delete them.
    MediaRow row;
    std::vector<std::string> written;
};

// Validates the file by its content and writes it (and its upright rendering) to disk.
PreparedFiles prepareFiles(Context& ctx, const httplib::Request& req) {
    // When both parts are sent, "photo" wins.
    const bool isPhoto = req.has_file("photo");
    if (!isPhoto && !req.has_file("video"))
        throw HttpError(400, messages::missingFile);
    const auto file = req.get_file_value(isPhoto ? "photo" : "video");
    const auto& bytes = file.content;
    // The size limit is applied before any decoding.
    if (bytes.size() > (isPhoto ? maxPhotoBytes : maxVideoBytes))
        throw HttpError(413, messages::bodyTooLarge);

    PreparedFiles out;
    auto& row = out.row;
    row.kind = isPhoto ? "photo" : "video";
    row.token = randomToken(32);
    row.caption = textField(req, "caption", maxCaptionBytes);
    row.lat = coordinateField(req, "lat", 90);
    row.lng = coordinateField(req, "lng", 180);
    row.takenAt = textField(req, "takenAt", maxShortFieldBytes);

    std::optional<RenderedImage> upright;
    std::string extension;
    if (isPhoto) {
        // Throws HttpError on an unknown format, too many pixels, or data that fails to decode.
        const auto info = inspectImage(bytes, ctx.config.maxImagePixels);
        row.mime = info.mime;
        extension = info.extension;
        // Turned upright once here, so that "rotate" acts on what the user sees.
        if (info.needsOrientation)
            upright = renderImage(bytes, ImageEdit{});
    } else {
        const auto type = sniffVideo(bytes);
        if (!type)
            throw HttpError(400, messages::notAVideo);
        row.mime = type->mime;
        extension = type->extension;
    }
    try {
        row.originalFile = ctx.media.write(bytes, extension);
        out.written.push_back(row.originalFile);
        row.originalBytes = static_cast<std::int64_t>(bytes.size());
        if (upright) {
            row.displayFile = ctx.media.write(upright->bytes, upright->extension);
            out.written.push_back(*row.displayFile);
            row.displayMime = upright->mime;
            row.displayBytes = static_cast<std::int64_t>(upright->bytes.size());
        }
    } catch (...) {
        // Removes what was written so far, for example the original when writing the upright copy
        // fails.
        for (const auto& name : out.written)
            ctx.media.remove(name);
        throw;
    }
    return out;
}

std::optional<std::string> storedReply(Context& ctx, std::int64_t userId, const std::string& key) {
    // The body that an earlier finished upload by this user with this key recorded, if there was
    // one.
    return ctx.db.transaction([&](Connection& conn) -> std::optional<std::string> {
        auto row =
            conn.query("SELECT response_json FROM idempotency_keys WHERE user_id = ? AND key = ?",
                       userId, key);
        if (!row.next())
            return std::nullopt;
        return row.text(0);
    });
}

void upload(Context& ctx, const httplib::Request& req, httplib::Response& res, const User& user,
            std::optional<std::int64_t> tripId) {
    // A missing header reads as empty, which turns the idempotency handling off.
    const auto key = req.get_header_value("Idempotency-Key");
    if (key.size() > maxIdempotencyKeyBytes)
        throw HttpError(400, messages::invalidField);
    // A repeat of an upload in progress waits here for the first to finish, then answers with
    // its record: the app treats a 4xx as final, so a conflict status would lose the photo.
    std::optional<KeyedLocks::Hold> hold;
    if (!key.empty()) {
        // The lock name includes the user id, so the same key sent by two users never shares a
        // lock.
        hold.emplace(ctx.locks.lock("upload:" + std::to_string(user.id) + ":" + key));
        // Looked up while holding the lock, so a repeat that waited finds the record the first
        // request stored.
        if (auto reply = storedReply(ctx, user.id, key)) {
            res.status = 200;
            res.set_content(*reply, "application/json; charset=utf-8");
            return;
        }
    }

    // Files are written before the quota check, and the catch below deletes them if the
    // transaction refuses.
    auto prepared = prepareFiles(ctx, req);
    prepared.row.userId = user.id;
    prepared.row.tripId = tripId;
    // displayBytes is 0 unless an upright copy was made, so the charge is the original alone.
    const auto size = prepared.row.originalBytes + prepared.row.displayBytes;
    Json reply;
    try {
        reply = ctx.db.transaction([&](Connection& conn) {
            // Counted and recorded in one transaction: parallel uploads cannot overshoot.
            if (usedBytes(conn, user.id) + size > ctx.config.quotaBytes)
                throw HttpError(413, messages::storageFull);
            // Membership is checked again in the same transaction that inserts, so someone removed
            // from the trip after the first check cannot add to it.
            if (tripId && tripRole(conn, *tripId, user.id) == TripRole::None)
                throw HttpError(404, messages::notFound);
            const auto row = insertMedia(conn, prepared.row);
            Json body{{"photo", photoJson(row)}};
            // The key is stored in the same transaction as the media row, so a later repeat sees
            // either both or neither.
            if (!key.empty())
                conn.exec("INSERT INTO idempotency_keys (user_id, key, response_json, created_at) "
                          "VALUES (?, ?, ?, strftime('%s','now'))",
                          user.id, key, body.dump());
            return body;
        });
    } catch (...) {
        // Any failure, including the 413 for a full quota, deletes the files just written.
        for (const auto& name : prepared.written)
            ctx.media.remove(name);
        throw;
    }
    // The first upload answers 201; a repeat answers 200 with the same stored body.
    sendJson(res, 201, reply);
}

// --- edits ---------------------------------------------------------------------------------

struct EditRequest {
    // rotate is +90 or -90, and crop holds x, y, width and height as fractions. hasGroupLabel
    // tells an explicit null, which clears the label, apart from no key at all.
    std::optional<int> rotate;
    std::optional<std::array<double, 4>> crop;
    bool hasGroupLabel = false;
    std::optional<std::string> groupLabel;
};

EditRequest parseEdit(const Json& body, bool allowGroupLabel) {
    EditRequest edit;
    // A null rotate or crop counts as absent.
    if (auto it = body.find("rotate"); it != body.end() && !it->is_null()) {
        if (!it->is_number_integer() || (it->get<int>() != 90 && it->get<int>() != -90))
            throw HttpError(400, messages::invalidEdit);
        edit.rotate = it->get<int>();
    }
    if (auto it = body.find("crop"); it != body.end() && !it->is_null()) {
        std::array<double, 4> r{};
        const char* keys[] = {"x", "y", "width", "height"};
        for (int i = 0; i < 4; ++i) {
            // A crop that is not an object, or that lacks any of the four keys or has a
            // non-numeric one, gives 400.
            auto v = it->is_object() ? it->find(keys[i]) : it->end();
            if (!it->is_object() || v == it->end() || !v->is_number())
                throw HttpError(400, messages::invalidEdit);
            r[i] = v->get<double>();
        }
        constexpr double slack = 1e-6; // fractions computed on a device may overshoot by rounding
        // Example: x 0.5 with width 0.5000005 passes, since the sum 1.0000005 is within 1 + 1e-6;
        // a width of 0 or a negative x fails.
        if (!(r[0] >= 0 && r[1] >= 0 && r[2] > 0 && r[3] > 0 && r[0] + r[2] <= 1 + slack &&
              r[1] + r[3] <= 1 + slack))
            throw HttpError(400, messages::invalidEdit);
        edit.crop = r;
    }
    // For library photos the key is ignored, not rejected, because allowGroupLabel is false.
    if (auto it = body.find("groupLabel"); allowGroupLabel && it != body.end()) {
        if (!it->is_string() && !it->is_null())
            throw HttpError(400, messages::invalidEdit);
        // A null value leaves groupLabel empty, which clears the stored label.
        edit.hasGroupLabel = true;
        if (it->is_string()) {
            if (it->get<std::string>().size() > maxShortFieldBytes)
                throw HttpError(400, messages::invalidField);
            edit.groupLabel = it->get<std::string>();
        }
    }
    return edit;
}

// `visible` decides whether the user may touch the row; anything else answers 404.
template <class Visible>
void applyEdit(Context& ctx, std::int64_t photoId, const EditRequest& edit, Visible visible) {
    // Edits of one photo take turns, so two quick rotations both count.
    auto hold = ctx.locks.lock("media:" + std::to_string(photoId));
    // The row is read in a short transaction, so the slow rendering below runs outside any
    // transaction.
    const auto row = ctx.db.transaction([&](Connection& conn) {
        auto found = findMedia(conn, photoId);
        if (!found || !visible(conn, *found))
            throw HttpError(404, messages::notFound);
        return *found;
    });
    // A change that only sets the group label is allowed on videos.
    if ((edit.rotate || edit.crop) && row.kind != "photo")
        throw HttpError(400, messages::videoNotEditable);

    std::vector<std::string> obsolete;
    auto next = row;
    if (edit.rotate || edit.crop) {
        // When both are sent, rotation comes first, so the crop fractions refer to the picture
        // after the turn.
        if (edit.rotate)
            next.edit = next.edit.rotated(*edit.rotate);
        if (edit.crop)
            next.edit = next.edit.cropped((*edit.crop)[0], (*edit.crop)[1], (*edit.crop)[2],
                                          (*edit.crop)[3]);
        // Always from the original, so an edit costs at most one re-encode however many came
        // before it.
        const auto rendered = renderImage(ctx.media.read(row.originalFile), next.edit);
        // The new rendering goes into a new file; the old one stays on disk until the update
        // commits.
        next.displayFile = ctx.media.write(rendered.bytes, rendered.extension);
        next.displayMime = rendered.mime;
        next.displayBytes = static_cast<std::int64_t>(rendered.bytes.size());
        // Only an earlier rendering becomes obsolete; the original is never removed here.
        if (row.displayFile)
            obsolete.push_back(*row.displayFile);
    }
    try {
        ctx.db.transaction([&](Connection& conn) {
            // Checked again because the row was read in an earlier transaction.
            if (!findMedia(conn, photoId))
                throw HttpError(404, messages::notFound);
            if (edit.rotate || edit.crop)
                updateRendering(conn, next);
            if (edit.hasGroupLabel)
                updateGroupLabel(conn, photoId, edit.groupLabel);
        });
    } catch (...) {
        // Removes only a rendering this call wrote. When just the label changed, next.displayFile
        // equals row.displayFile and nothing is removed.
        if (next.displayFile != row.displayFile)
            ctx.media.remove(*next.displayFile);
        throw;
    }
    // The old rendering goes only after commit, so a failed update leaves the row pointing at a
    // file that still exists.
    for (const auto& name : obsolete)
        ctx.media.remove(name);
}

template <class Visible> void removeMedia(Context& ctx, std::int64_t photoId, Visible visible) {
    // Same lock name as applyEdit, so a delete waits for a running edit of this photo and cannot
    // run beside it.
    auto hold = ctx.locks.lock("media:" + std::to_string(photoId));
    const auto files = ctx.db.transaction([&](Connection& conn) {
        auto found = findMedia(conn, photoId);
        if (!found || !visible(conn, *found))
            throw HttpError(404, messages::notFound);
        deleteMedia(conn, photoId);
        // The file names are taken from the row before it goes and are removed only after commit.
        return filesOf(*found);
    });
    for (const auto& name : files)
        ctx.media.remove(name);
}

// --- trip photos ---------------------------------------------------------------------------

auto inTripOf(std::int64_t tripId, std::int64_t userId) {
    // The photo must belong to the trip named in the URL and the user must still be a member; a
    // photo of another trip answers 404 even if the user can see that trip.
    return [tripId, userId](Connection& conn, const MediaRow& row) {
        return row.tripId == tripId && tripRole(conn, tripId, userId) != TripRole::None;
    };
}

auto inLibraryOf(std::int64_t userId) {
    // Library items are those with no trip whose uploader is this user.
    return
        [userId](Connection&, const MediaRow& row) { return !row.tripId && row.userId == userId; };
}

void listTripPhotos(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    const auto tripId = requireIdParam(req, "tripId");
    auto photos = ctx.db.transaction([&](Connection& conn) {
        // A non-member gets 404, the same answer as for a trip that does not exist.
        if (tripRole(conn, tripId, user.id) == TripRole::None)
            throw HttpError(404, messages::notFound);
        Json list = Json::array();
        for (const auto& row : tripMedia(conn, tripId))
            list.push_back(photoJson(row));
        return list;
    });
    sendJson(res, 200, Json{{"photos", std::move(photos)}});
}

void uploadTripPhoto(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    const auto tripId = requireIdParam(req, "tripId");
    // Checked before the upload is parsed, so a non-member costs no image work.
    requireTripMember(ctx, tripId, user.id);
    upload(ctx, req, res, user, tripId);
}

void patchTripPhoto(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    const auto tripId = requireIdParam(req, "tripId");
    const auto photoId = requireIdParam(req, "photoId");
    // Group labels can be set only on trip photos; the library variant passes false.
    applyEdit(ctx, photoId, parseEdit(jsonBody(req), true), inTripOf(tripId, user.id));
    sendJson(res, 200, Json{{"ok", true}});
}

void deleteTripPhoto(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    const auto tripId = requireIdParam(req, "tripId");
    const auto photoId = requireIdParam(req, "photoId");
    removeMedia(ctx, photoId, inTripOf(tripId, user.id));
    sendJson(res, 200, Json{{"ok", true}});
}

// --- the user's library --------------------------------------------------------------------

void listUserPhotos(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    // The library holds only items with no trip, newest first.
    auto photos = ctx.db.transaction([&](Connection& conn) {
        Json list = Json::array();
        for (const auto& row : libraryMedia(conn, user.id))
            list.push_back(photoJson(row));
        return list;
    });
    sendJson(res, 200, Json{{"photos", std::move(photos)}});
}

void uploadUserPhoto(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    upload(ctx, req, res, requireUser(ctx, req), std::nullopt);
}

void patchUserPhoto(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    const auto photoId = requireIdParam(req, "photoId");
    applyEdit(ctx, photoId, parseEdit(jsonBody(req), false), inLibraryOf(user.id));
    sendJson(res, 200, Json{{"ok", true}});
}

void deleteUserPhoto(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    const auto photoId = requireIdParam(req, "photoId");
    removeMedia(ctx, photoId, inLibraryOf(user.id));
    sendJson(res, 200, Json{{"ok", true}});
}

void storage(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    const auto used =
        ctx.db.transaction([&](Connection& conn) { return usedBytes(conn, user.id); });
    // The quota is the same configured number for every user.
    sendJson(res, 200, Json{{"storage", storageJson(used, ctx.config.quotaBytes)}});
}

// --- serving -------------------------------------------------------------------------------

// The byte range to send for a single "bytes=" range, or nothing when it cannot be satisfied.
std::optional<std::pair<std::size_t, std::size_t>> resolveRange(const httplib::Range& range,
                                                                std::size_t size) {
    // A negative side stands for a number missing from the header.
    auto [first, last] = range;
    if (first < 0 && last < 0)
        return std::nullopt;
    // Example with size 1000: "bytes=-200" gives offset 800 and length 200, and "bytes=-5000"
    // gives offset 0 and length 1000.
    if (first < 0) { // suffix: the last `last` bytes
        if (last == 0 || size == 0)
            return std::nullopt;
        const auto count = std::min(static_cast<std::size_t>(last), size);
        return std::pair{size - count, count};
    }
    const auto begin = static_cast<std::size_t>(first);
    if (begin >= size)
        return std::nullopt;
    // Example with size 1000: "bytes=900-" and "bytes=900-5000" both give offset 900 and length
    // 100, while "bytes=1000-" was refused just above.
    auto end = last < 0 ? size - 1 : std::min(static_cast<std::size_t>(last), size - 1);
    // For example "bytes=500-400".
    if (end < begin)
        return std::nullopt;
    return std::pair{begin, end - begin + 1};
}

// Offers the same servedFile and servedMime accessors as MediaRow, so serveMedia reads an upload
// and a catalog image the same way.
struct ServedFile {
    std::string file, mime;
    const std::string& servedFile() const { return file; }
    const std::string& servedMime() const { return mime; }
};

// A user's upload, or else one of the catalog's illustrations, which share the URL space.
std::optional<ServedFile> servedFile(Context& ctx, const std::string& token) {
    // Uploads are looked up first, so an upload whose token matches a catalog image wins.
    const auto row =
        ctx.db.transaction([&](Connection& conn) { return findMediaByToken(conn, token); });
    if (row)
        return ServedFile{row->servedFile(), row->servedMime()};
    if (auto file = catalogImageFile(ctx, token))
        return ServedFile{*file, "image/jpeg"};
    return std::nullopt;
}

void serveMedia(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    // The token captured by the route's pattern: 16 to 64 letters, digits, underscores or hyphens.
    const auto token = req.matches[1].str();
    const auto row = servedFile(ctx, token);
    if (!row)
        throw HttpError(404, messages::notFound);
    // Held through a shared_ptr so the stream outlives this handler and serves every later call of
    // the content provider.
    auto file =
        std::make_shared<std::ifstream>(ctx.media.path(row->servedFile()), std::ios::binary);
    if (!*file)
        throw HttpError(404, messages::notFound);
    file->seekg(0, std::ios::end);
    // The size comes from seeking to the end; the provider seeks to each position itself.
    const auto size = static_cast<std::size_t>(file->tellg());

    const auto ranges = takeRanges(req);

    // The tag is the stored name after its first '/', or the whole name when there is none, since
    // npos + 1 is 0. Each edit writes a new file, so the tag changes with every edit.
    const auto etag = "\"" + row->servedFile().substr(row->servedFile().find('/') + 1) + "\"";
    res.set_header("ETag", etag);
    // no-cache makes clients revalidate every time, which the ETag answers cheaply with a 304 and
    // no body.
    res.set_header("Cache-Control", "private, no-cache");
    res.set_header("Accept-Ranges", "bytes");
    // A plain string comparison: a list of tags or a weak W/ tag never matches and gets the full
    // file.
    if (req.get_header_value("If-None-Match") == etag) {
        res.status = 304;
        return;
    }

    std::size_t offset = 0;
    std::size_t length = size;
    res.status = 200;
    // Several ranges at once are legal to ignore; the whole file is a correct answer.
    if (ranges.size() == 1) {
        const auto resolved = resolveRange(ranges.front(), size);
        if (!resolved) {
            // The header gives the real size so the client can retry with a valid range.
            res.set_header("Content-Range", "bytes */" + std::to_string(size));
            throw HttpError(416, messages::rangeNotSatisfiable);
        }
        std::tie(offset, length) = *resolved;
        res.status = 206;
        res.set_header("Content-Range", "bytes " + std::to_string(offset) + "-" +
                                            std::to_string(offset + length - 1) + "/" +
                                            std::to_string(size));
    }
    res.set_content_provider(
        length, row->servedMime(),
        [file, offset](std::size_t at, std::size_t remaining, httplib::DataSink& sink) {
            // Reads at most 64 KiB per call. `at` counts from the start of the range, so `offset`
            // is added to reach the file position.
            std::string buffer(std::min(remaining, streamChunkBytes), '\0');
            file->seekg(static_cast<std::streamoff>(offset + at));
            file->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const auto got = static_cast<std::size_t>(file->gcount());
            // Nothing read, for example because the file shrank after its size was taken, returns
            // false and stops the response.
            if (got == 0)
                return false;
            return sink.write(buffer.data(), got);
        });
}

} // namespace

// Each API path takes several methods, each routed to its own handler; the last route streams
// stored media by token.
void registerMediaRoutes(httplib::Server& server, Context& ctx) {
    server.Get("/api/trip-photos.php", route(ctx, listTripPhotos));
    server.Post("/api/trip-photos.php", route(ctx, uploadTripPhoto));
    server.Patch("/api/trip-photos.php", route(ctx, patchTripPhoto));
    server.Delete("/api/trip-photos.php", route(ctx, deleteTripPhoto));
    server.Get("/api/user-photos.php", route(ctx, listUserPhotos));
    server.Post("/api/user-photos.php", route(ctx, uploadUserPhoto));
    server.Patch("/api/user-photos.php", route(ctx, patchUserPhoto));
    server.Delete("/api/user-photos.php", route(ctx, deleteUserPhoto));
    server.Get("/api/storage.php", route(ctx, storage));
    server.Get(R"(/api/media/([A-Za-z0-9_-]{16,64}))", route(ctx, serveMedia));
}

} // namespace voyalto
