/*
 * Handles the album endpoints: each handler resolves the signed-in user with requireUser, checks
 * its inputs, does its reads and writes inside one database transaction and answers with JSON.
 * Ownership is checked per request through requireAlbum, so an album the user does not own is
 * answered with 404 just like a missing one. registerAlbumRoutes binds the handlers to two paths
 * and picks among them by HTTP method.
 */
#include "albums/album_routes.h"

#include "albums/albums.h"
#include "auth/auth_routes.h"
#include "http/http_error.h"
#include "http/messages.h"
#include "http/request_util.h"

namespace voyalto {

namespace {

// Measured in bytes after trimming, so a name in multibyte letters reaches the limit with fewer
// characters.
constexpr std::size_t maxAlbumNameBytes = 200;

std::string trimmed(const std::string& text) {
    // Space and the ASCII controls from tab through carriage return count as blank; bytes of
    // multibyte characters are never trimmed.
    const auto isSpace = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

void requireAlbum(Connection& conn, std::int64_t userId, std::int64_t albumId) {
    if (!ownsAlbum(conn, userId, albumId))
        throw HttpError(404, messages::notFound);
}

void requirePhotoType(const std::string& type) {
    if (type != "trip" && type != "user")
        throw HttpError(400, messages::invalidPhotoType);
}

void listAlbums(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    auto albums = ctx.db.transaction([&](Connection& conn) { return albumsJson(conn, user.id); });
    sendJson(res, 200, Json{{"albums", std::move(albums)}});
}

void postAlbum(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    const auto body = jsonBody(req);
    const auto name = body.find("name");
    if (name == body.end() || !name->is_string())
        throw HttpError(400, messages::invalidName);
    // A name of only blanks trims to empty and is refused just like a missing name.
    const auto clean = trimmed(name->get<std::string>());
    if (clean.empty() || clean.size() > maxAlbumNameBytes)
        throw HttpError(400, messages::invalidName);
    auto album = ctx.db.transaction([&](Connection& conn) {
        // The album is created and read back in the same transaction, so the response shows it as
        // stored.
        return *albumJson(conn, user.id, createAlbum(conn, user.id, clean));
    });
    sendJson(res, 201, Json{{"album", std::move(album)}});
}

void removeAlbum(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    const auto albumId = requireIdParam(req, "albumId");
    // A false result from deleteAlbum is answered with 404 instead of the ok reply.
    ctx.db.transaction([&](Connection& conn) {
        if (!deleteAlbum(conn, user.id, albumId))
            throw HttpError(404, messages::notFound);
    });
    sendJson(res, 200, Json{{"ok", true}});
}

void listAlbumPhotos(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    const auto albumId = requireIdParam(req, "albumId");
    auto photos = ctx.db.transaction([&](Connection& conn) {
        requireAlbum(conn, user.id, albumId);
        return albumPhotosJson(conn, user.id, albumId);
    });
    sendJson(res, 200, Json{{"photos", std::move(photos)}});
}

void postAlbumPhoto(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    const auto albumId = requireIdParam(req, "albumId");
    const auto body = jsonBody(req);
    // A missing or non-string photoType becomes empty text, which requirePhotoType then refuses
    // with 400.
    const auto type = body.value("photoType", Json()).is_string()
                          ? body["photoType"].get<std::string>()
                          : std::string();
    requirePhotoType(type);
    // Ids travel as strings; a number is accepted as well since it names the same photo.
    const auto idValue = body.value("photoId", Json());
    // An integer is dumped to its decimal text and parsed like a string, so 42 and "42" give the
    // same id; any other JSON kind gives no id.
    const auto photoId = idValue.is_string()           ? parseId(idValue.get<std::string>())
                         : idValue.is_number_integer() ? parseId(idValue.dump())
                                                       : std::nullopt;
    ctx.db.transaction([&](Connection& conn) {
        requireAlbum(conn, user.id, albumId);
        // A missing id or a photo that canAlbumPhoto refuses is answered with 404, after the album
        // check, so a foreign album also reads as not found.
        if (!photoId || !canAlbumPhoto(conn, user.id, *photoId, type))
            throw HttpError(404, messages::notFound);
        addAlbumPhoto(conn, albumId, *photoId);
    });
    sendJson(res, 200, Json{{"ok", true}});
}

void deleteAlbumPhoto(Context& ctx, const httplib::Request& req, httplib::Response& res) {
    const auto user = requireUser(ctx, req);
    const auto albumId = requireIdParam(req, "albumId");
    // Read from the query string here, whereas adding reads it from the JSON body; an absent
    // parameter gives empty text and a 400.
    const auto type = req.get_param_value("photoType");
    requirePhotoType(type);
    const auto photoId = requireIdParam(req, "photoId");
    ctx.db.transaction([&](Connection& conn) {
        requireAlbum(conn, user.id, albumId);
        // The type names the photo as it does when adding; a photo of the other kind is not
        // the one meant. One already in the album stays removable after its trip was left.
        if (!canAlbumPhoto(conn, user.id, photoId, type) &&
            !albumHoldsPhoto(conn, albumId, photoId, type))
            throw HttpError(404, messages::notFound);
        removeAlbumPhoto(conn, albumId, photoId);
    });
    sendJson(res, 200, Json{{"ok", true}});
}

} // namespace

void registerAlbumRoutes(httplib::Server& server, Context& ctx) {
    // Each path serves listing, creating and deleting through GET, POST and DELETE, with every
    // handler wrapped by route around the shared context.
    server.Get("/api/albums.php", route(ctx, listAlbums));
    server.Post("/api/albums.php", route(ctx, postAlbum));
    server.Delete("/api/albums.php", route(ctx, removeAlbum));
    server.Get("/api/album-photos.php", route(ctx, listAlbumPhotos));
    server.Post("/api/album-photos.php", route(ctx, postAlbumPhoto));
    server.Delete("/api/album-photos.php", route(ctx, deleteAlbumPhoto));
}

} // namespace voyalto
