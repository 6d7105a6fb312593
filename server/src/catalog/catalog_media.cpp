#include "catalog/catalog_media.h"

#include "catalog/catalog_repo.h"
#include "catalog/cover_art.h"
#include "common/keyed_locks.h"
#include "db/database.h"
#include "media/media_store.h"

namespace voyalto {

std::optional<std::string> catalogImageFile(Context& ctx, const std::string& token) {
    const auto lookup = [&] {
        return ctx.db.transaction([&](Connection& conn) { return findCatalogImage(conn, token); });
    };
    auto image = lookup();
    if (!image)
        return std::nullopt;
    if (image->file)
        return image->file;
    // The first requests of a new image wait for one drawing instead of each making their own.
    auto hold = ctx.locks.lock("catalog-image:" + token);
    image = lookup();
    if (!image)
        return std::nullopt;
    if (image->file)
        return image->file;
    const auto file = ctx.media.write(drawCatalogImage(*image), ".jpg");
    ctx.db.transaction([&](Connection& conn) { setCatalogImageFile(conn, token, file); });
    return file;
}

} // namespace voyalto
