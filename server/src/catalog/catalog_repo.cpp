/*
 * Reads the catalog tables for the request handlers: a filtered, paged destination list, one
 * destination with its stored planning content, and the illustration records that are drawn on
 * demand and then marked with their stored file. Search text is folded by foldForSearch and split
 * into words, and each word must appear in the stored search_text column, so that column has to
 * hold text folded the same way. Each function runs its statements on the Connection it is given
 * and leaves the transaction to the caller.
 */
#include "catalog/catalog_repo.h"

#include "catalog/text_fold.h"

#include <sstream>
#include <vector>

namespace voyalto {

namespace {

// An absent optional becomes JSON null rather than an omitted key, so every item carries the same
// members.
template <class T> Json orNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// Folds first, then splits on whitespace, so "  Santorini  Oia " gives the two words "santorini"
// and "oia"; an empty or blank text gives no words and adds no filter.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(foldForSearch(text));
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

} // namespace

std::string catalogImageUrl(const std::string& token) {
    return "/media/" + token;
}

// Runs two statements over the same WHERE clause and bindings: a count for the total and one page
// of rows. Each search word adds its own AND condition, so every word must appear, in any order.
// Pages start at 1: page 3 with pageSize 20 binds OFFSET 40.
Json destinationPage(Connection& conn, const DestinationQuery& query) {
    // The WHERE clause is built from fixed fragments only; every value is bound.
    std::string where = " WHERE 1";
    // Bound values in the order their placeholders were appended to `where`; bindAll depends on
    // that order.
    std::vector<std::string> values;
    if (query.status) {
        where += " AND d.status = ?";
        values.push_back(*query.status);
    }
    if (query.country) {
        where += " AND d.country_slug = ?";
        values.push_back(*query.country);
    }
    if (query.naturistOnly)
        where += " AND d.has_naturist = 1";
    for (const auto& word : words(query.text)) {
        where += " AND instr(d.search_text, ?) > 0";
        values.push_back(word);
    }
    // Binds the filter values from index 1 and returns the last index used, so LIMIT and OFFSET
    // can follow them; with no filters it returns 0.
    auto bindAll = [&](Statement& stmt) {
        int index = 0;
        for (const auto& value : values)
            stmt.bind(++index, value);
        return index;
    };

    Statement count = conn.query("SELECT count(*) FROM destinations d" + where);
    bindAll(count);
    // count(*) always yields exactly one row, so its result is not checked.
    count.next();
    const auto total = count.int64(0);

    Statement rows = conn.query(
        "SELECT d.id, d.slug, d.name, d.name_el, d.country_slug, c.name, c.name_el, d.lat, d.lng, "
        "d.status, d.has_naturist, d.cover_token FROM destinations d "
        "JOIN countries c ON c.slug = d.country_slug" +
        where + " ORDER BY d.position, d.id LIMIT ? OFFSET ?");
    // The select list and join have no placeholders, so the filter values keep the same indexes
    // here as in the count query.
    const int next = bindAll(rows);
    rows.bind(next + 1, query.pageSize);
    // Widening before multiplying keeps page times pageSize from overflowing int.
    rows.bind(next + 2, static_cast<std::int64_t>(query.page - 1) * query.pageSize);
    Json items = Json::array();
    while (rows.next()) {
        // The id is sent as a string.
        Json item{{"id", std::to_string(rows.int64(0))},
                  {"slug", rows.text(1)},
                  {"name", rows.text(2)},
                  {"name_el", orNull(rows.optText(3))},
                  {"country_slug", rows.text(4)},
                  {"country_name", rows.text(5)},
                  {"country_name_el", orNull(rows.optText(6))},
                  {"lat", rows.real(7)},
                  {"lng", rows.real(8)},
                  {"status", rows.text(9)},
                  {"has_naturist_content", rows.int64(10) != 0}};
        // The photo member is present only when requested, and is null for a destination with no
        // cover token.
        if (query.withPhoto) {
            const auto cover = rows.optText(11);
            item["photo"] = cover ? Json{{"url", catalogImageUrl(*cover)},
                                         {"author", catalogImageAuthor},
                                         {"license", catalogImageLicense}}
                                  : Json(nullptr);
        }
        items.push_back(std::move(item));
    }
    return Json{{"items", std::move(items)},
                {"total", total},
                {"page", query.page},
                {"pageSize", query.pageSize}};
}

// Missing Greek names fall back to the default names, so nameEl and countryNameEl are always
// filled. Json::parse throws if the stored content_json is not valid JSON.
std::optional<Destination> findDestination(Connection& conn, const std::string& slug) {
    auto row = conn.query("SELECT d.id, d.slug, d.name, d.name_el, d.country_slug, c.name, "
                          "c.name_el, d.lat, d.lng, d.content_json FROM destinations d "
                          "JOIN countries c ON c.slug = d.country_slug WHERE d.slug = ?",
                          slug);
    if (!row.next())
        return std::nullopt;
    return Destination{row.int64(0),
                       row.text(1),
                       row.text(2),
                       row.optText(3).value_or(row.text(2)),
                       row.text(4),
                       row.text(5),
                       row.optText(6).value_or(row.text(5)),
                       row.real(7),
                       row.real(8),
                       Json::parse(row.text(9))};
}

std::optional<CatalogImage> findCatalogImage(Connection& conn, const std::string& token) {
    auto row = conn.query("SELECT token, title, subtitle, colour, motif, file FROM catalog_images "
                          "WHERE token = ?",
                          token);
    if (!row.next())
        return std::nullopt;
    return CatalogImage{row.text(0), row.text(1), row.text(2),
                        row.text(3), row.text(4), row.optText(5)};
}

// A token with no matching row updates nothing and reports nothing.
void setCatalogImageFile(Connection& conn, const std::string& token, const std::string& file) {
    conn.exec("UPDATE catalog_images SET file = ? WHERE token = ?", file, token);
}

} // namespace voyalto
