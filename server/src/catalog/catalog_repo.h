#pragma once

#include "common/json.h"
#include "db/database.h"

#include <cstdint>
#include <optional>
#include <string>

namespace voyalto {

// What /destinations.php filters by; unset members do not filter.
struct DestinationQuery {
    std::optional<std::string> status;
    std::string text; // matched accent- and case-insensitively against names and country
    std::optional<std::string> country; // country slug
    bool naturistOnly = false;
    bool withPhoto = false; // include each destination's cover record
    int page = 1;
    int pageSize = 20;
};

// {"items": [...], "total": n, "page": p, "pageSize": s}, in catalog order.
Json destinationPage(Connection& conn, const DestinationQuery& query);

// One destination with its planning content (the normalised form the loader stored).
struct Destination {
    std::int64_t id = 0;
    std::string slug, name, nameEl;
    std::string countrySlug, countryName, countryNameEl;
    double lat = 0, lng = 0;
    Json content;
};
std::optional<Destination> findDestination(Connection& conn, const std::string& slug);

// An illustration of the catalog, drawn on first request and kept under DATA/media.
struct CatalogImage {
    std::string token;
    std::string title, subtitle, colour, motif;
    std::optional<std::string> file;
};
std::optional<CatalogImage> findCatalogImage(Connection& conn, const std::string& token);
void setCatalogImageFile(Connection& conn, const std::string& token, const std::string& file);

// How every catalog illustration is credited: we draw them ourselves.
inline constexpr const char* catalogImageAuthor = "Voyalto";
inline constexpr const char* catalogImageLicense = "CC BY 4.0";
std::string catalogImageUrl(const std::string& token);

} // namespace voyalto
