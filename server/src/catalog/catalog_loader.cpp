#include "catalog/catalog_loader.h"

#include "catalog/text_fold.h"
#include "common/json.h"
#include "common/random.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <regex>
#include <set>
#include <stdexcept>

namespace voyalto {

namespace {

constexpr std::array stopKinds = {"sight", "beach", "museum", "walk", "food", "sunset", "daytrip"};
constexpr std::array seasons = {"spring", "summer", "autumn", "winter"};
constexpr std::array motifs = {"island", "sea", "mountain", "city", "lake"};

// Every validation failure in this file throws this type, with a message that begins with where in
// the content the fault lies.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <std::size_t N>
bool oneOf(const std::string& value, const std::array<const char*, N>& set) {
    // Compares the std::string with each const char* through std::string's operator==.
    return std::find(set.begin(), set.end(), value) != set.end();
}

Json readJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        throw ContentError("cannot read " + file.string());
    // With exceptions turned off, bad JSON comes back as a discarded value instead of throwing, so
    // it can be reported with the file name.
    Json json = Json::parse(in, nullptr, false);
    if (json.is_discarded())
        throw ContentError(file.string() + ": not valid JSON");
    return json;
}

// Member access that names what is wrong in content written by hand.
class Reader {
public:
    // Stores a reference, so the Json must outlive the Reader. Every Reader here wraps a value
    // that lives for the whole call.
    Reader(const Json& json, std::string where) : json_(json), where_(std::move(where)) {}

    std::string text(const char* key) const {
        const auto it = json_.find(key);
        // A member that is missing, not a string, or empty all give the same error.
        if (it == json_.end() || !it->is_string() || it->get<std::string>().empty())
            fail(std::string(key) + " must be a non-empty text");
        return *it;
    }
    Json optText(const char* key) const {
        const auto it = json_.find(key);
        // Returns Json null for a missing or null member, so callers can store the result
        // directly.
        if (it == json_.end() || it->is_null())
            return nullptr;
        if (!it->is_string())
            fail(std::string(key) + " must be a text or null");
        return *it;
    }
    double number(const char* key) const {
        const auto it = json_.find(key);
        if (it == json_.end() || !it->is_number())
            fail(std::string(key) + " must be a number");
        return *it;
    }
    bool flag(const char* key) const {
        const auto it = json_.find(key);
        // A missing member means false; only a present value that is not a boolean is an error.
        if (it == json_.end())
            return false;
        if (!it->is_boolean())
            fail(std::string(key) + " must be true or false");
        return *it;
    }
    const Json& array(const char* key, bool required) const {
        // An optional list that is missing reads as this shared empty array. If it is present, it
        // must still be an array, though it may be empty.
        static const Json empty = Json::array();
        const auto it = json_.find(key);
        if (it == json_.end() && !required)
            return empty;
        if (it == json_.end() || !it->is_array() || (required && it->empty()))
            fail(std::string(key) + " must be a non-empty list");
        return *it;
    }
    // Declared noreturn, so callers can go on to use an iterator that a failed check would have
    // rejected.
    [[noreturn]] void fail(const std::string& what) const {
        throw ContentError(where_ + ": " + what);
    }

private:
    const Json& json_;
    std::string where_;
};

std::string requireTime(const Json& value, const Reader& r) {
    // Accepts 00:00 through 23:59 with two-digit hours, so "7:30" and "24:00" both fail.
    static const std::regex hhmm("([01][0-9]|2[0-3]):[0-5][0-9]");
    if (!value.is_string() || !std::regex_match(value.get<std::string>(), hhmm))
        r.fail("a stop's time must be HH:MM");
    return value;
}

// [name, kind, "HH:MM", minutes, note, optional seasons]
Json readStop(const Json& stop, const Reader& area) {
    // Checks the shape before any element is read, for example ["Harbour", "walk", "18:30", 90,
    // "…"]. A fifth element that is not a string, or a minutes value that is not an integer, fails
    // here.
    if (!stop.is_array() || stop.size() < 5 || stop.size() > 6 || !stop[0].is_string() ||
        !stop[1].is_string() || !stop[3].is_number_integer() || !stop[4].is_string())
        area.fail("a stop must be [name, kind, time, minutes, note, seasons?]");
    const std::string kind = stop[1];
    if (!oneOf(kind, stopKinds))
        area.fail("unknown stop kind " + kind);
    const int minutes = stop[3];
    // 15 to 600 minutes: a ten-hour stop passes, a ten-minute one does not.
    if (minutes < 15 || minutes > 600)
        area.fail("a stop lasts 15 to 600 minutes");
    Json out{{"name", stop[0]},
             {"kind", kind},
             {"time", requireTime(stop[2], area)},
             {"minutes", minutes},
             {"note", stop[4]}};
    // The optional sixth element must list known seasons; when present it is copied as written.
    if (stop.size() == 6) {
        if (!stop[5].is_array() || stop[5].empty())
            area.fail("a stop's seasons must be a non-empty list");
        for (const auto& season : stop[5])
            if (!season.is_string() || !oneOf(season.get<std::string>(), seasons))
                area.fail("unknown season in a stop");
        out["seasons"] = stop[5];
    }
    return out;
}

// [name, category, description, ageRange or null, tip or null]
Json readActivity(const Json& item, const Reader& r) {
    const auto textOrNull = [](const Json& v) { return v.is_string() || v.is_null(); };
    // An activity has exactly five elements. Age range and tip may be null, while the other three
    // must be strings.
    if (!item.is_array() || item.size() != 5 || !item[0].is_string() || !item[1].is_string() ||
        !item[2].is_string() || !textOrNull(item[3]) || !textOrNull(item[4]))
        r.fail("an activity must be [name, category, description, ageRange, tip]");
    return Json{{"name", item[0]},
                {"category", item[1]},
                {"description", item[2]},
                {"ageRange", item[3]},
                {"tip", item[4]}};
}

Json readBeach(const Json& beach, const std::string& where) {
    if (!beach.is_object())
        throw ContentError(where + ": a naturist beach must be an object");
    // The label uses the name before it has been validated, falling back to "?", so that an error
    // can still point at the beach.
    const Reader r(beach, where + ": beach " + beach.value("name", std::string("?")));
    Json out{
        {"name", r.text("name")}, {"area", r.text("area")}, {"description", r.text("description")}};
    const auto status = beach.find("officialStatus");
    // Each nested object is checked before a Reader is built over it, so the nested readers never
    // see a non-object.
    if (status == beach.end() || !status->is_object())
        r.fail("officialStatus must be an object");
    const Reader s(*status, where + ": officialStatus");
    const auto source = status->find("source");
    if (source == status->end() || !source->is_object())
        s.fail("source must be an object");
    const Reader src(*source, where + ": source");
    out["officialStatus"] =
        Json{{"designation", s.text("designation")},
             {"source", Json{{"name", src.text("name")}, {"url", src.optText("url")}}}};
    out["clothingOptionalLevel"] = r.optText("clothingOptionalLevel");
    out["etiquette"] = r.text("etiquette");
    const auto yoga = beach.find("yoga");
    if (yoga == beach.end() || !yoga->is_object())
        r.fail("yoga must be an object");
    const Reader y(*yoga, where + ": yoga");
    out["yoga"] = Json{{"available", y.flag("available")},
                       {"description", y.optText("description")},
                       {"instructorCredential", y.optText("instructorCredential")}};
    // All nine of these members are required and must be non-empty texts.
    for (const char* key : {"access", "bestTime", "parking", "sunbeds", "beachBar", "shade",
                            "mustKnow", "localTip", "avoid"})
        out[key] = r.text(key);
    return out;
}

struct ImageRow {
    std::string token, title, subtitle;
};

struct Loaded {
    Json row; // columns of the destinations table
    Json content;
    // After the cover, there is one image per area and then one per naturist beach, in content
    // order.
    std::vector<ImageRow> images; // [0] is the cover
};

Loaded readDestination(const Json& d, const std::string& file,
                       const std::set<std::string>& countries) {
    if (!d.is_object())
        throw ContentError(file + ": every destination must be an object");
    // Read without validation, only for error labels; r.text("slug") checks it straight after.
    const auto slug = d.value("slug", std::string("?"));
    const Reader r(d, file + ": " + slug);
    static const std::regex slugForm("[a-z0-9]+(-[a-z0-9]+)*");
    if (!std::regex_match(r.text("slug"), slugForm))
        r.fail("slug must be lower-case words joined by -");
    const auto country = r.text("country");
    if (!countries.contains(country))
        r.fail("unknown country " + country);
    static const std::regex colourForm("#[0-9a-fA-F]{6}");
    const auto colour = r.text("colour");
    if (!std::regex_match(colour, colourForm))
        r.fail("colour must be #rrggbb");
    const auto motif = r.text("motif");
    if (!oneOf(motif, motifs))
        r.fail("unknown motif " + motif);
    const double lat = r.number("lat"), lng = r.number("lng");
    if (lat < -90 || lat > 90 || lng < -180 || lng > 180)
        r.fail("coordinates out of range");

    Loaded out;
    const auto nameEl = r.text("nameEl");
    // The cover's title is nameEl and its subtitle is name. Each image gets a new random 24-byte
    // token on every load.
    out.images.push_back({randomToken(24), nameEl, r.text("name")});

    Json areas = Json::array();
    for (const auto& area : r.array("areas", true)) {
        if (!area.is_object())
            r.fail("every area must be an object");
        const Reader a(area, r.text("slug") + ": area " + area.value("name", std::string("?")));
        Json stops = Json::array();
        for (const auto& stop : a.array("stops", true))
            stops.push_back(readStop(stop, a));
        // The token is also stored in the area's "image" field, which ties the content document to
        // its catalog_images row.
        out.images.push_back({randomToken(24), a.text("name"), nameEl});
        areas.push_back(Json{{"name", a.text("name")},
                             {"summary", a.text("summary")},
                             {"car", a.flag("car")},
                             {"image", out.images.back().token},
                             {"stops", std::move(stops)}});
    }
    Json kids = Json::array(), nightlife = Json::array(), beaches = Json::array();
    for (const auto& item : r.array("kids", false))
        kids.push_back(readActivity(item, r));
    for (const auto& item : r.array("nightlife", false))
        nightlife.push_back(readActivity(item, r));
    for (const auto& beach : r.array("naturist", false)) {
        auto read = readBeach(beach, file + ": " + slug);
        out.images.push_back({randomToken(24), read["name"], nameEl});
        read["image"] = out.images.back().token;
        beaches.push_back(std::move(read));
    }
    Json seasonNotes = Json::object();
    if (const auto it = d.find("seasonNotes"); it != d.end()) {
        if (!it->is_object())
            r.fail("seasonNotes must be an object");
        for (const auto& [season, text] : it->items())
            if (!oneOf(season, seasons) || !text.is_string())
                r.fail("seasonNotes maps a season to a text");
        seasonNotes = *it;
    }
    // Having any naturist beach makes naturistSummary required.
    if (!beaches.empty() && r.optText("naturistSummary").is_null())
        r.fail("a destination with naturist beaches needs naturistSummary");

    out.content = Json{{"slug", r.text("slug")},
                       {"inEl", r.text("inEl")},
                       {"seaside", r.flag("seaside")},
                       {"seasonNotes", std::move(seasonNotes)},
                       {"areas", std::move(areas)},
                       {"kids", std::move(kids)},
                       {"nightlife", std::move(nightlife)},
                       {"naturistSummary", r.optText("naturistSummary")},
                       {"naturist", std::move(beaches)}};
    const auto status = r.optText("status");
    // A missing or null status is stored as "writing".
    out.row = Json{{"slug", r.text("slug")},
                   {"status", status.is_null() ? Json("writing") : status},
                   {"name", r.text("name")},
                   {"nameEl", nameEl},
                   {"country", country},
                   {"lat", lat},
                   {"lng", lng},
                   {"colour", colour},
                   {"motif", motif}};
    return out;
}

std::int64_t countDestinations(Connection& conn) {
    auto row = conn.query("SELECT count(*) FROM destinations");
    // count(*) always returns one row, so next() has no empty case.
    row.next();
    return row.int64(0);
}

} // namespace

CatalogLoad loadCatalog(Connection& conn, const std::filesystem::path& contentDir, bool reload) {
    CatalogLoad result;
    // Without reload, an existing catalog is left as it is and the result stays empty.
    if (!reload && countDestinations(conn) > 0)
        return result;

    const auto countries = readJsonFile(contentDir / "countries.json");
    if (!countries.is_object())
        throw ContentError("countries.json must map slugs to countries");
    std::set<std::string> countrySlugs;
    for (const auto& [slug, country] : countries.items()) {
        const Reader r(country, "countries.json: " + slug);
        conn.exec(
            "INSERT INTO countries (slug, name, name_el) VALUES (?, ?, ?) "
            "ON CONFLICT(slug) DO UPDATE SET name = excluded.name, name_el = excluded.name_el",
            slug, r.text("name"), r.text("nameEl"));
        countrySlugs.insert(slug);
    }

    // Files in name order, destinations in file order: that is the catalog's order.
    std::vector<std::filesystem::path> files;
    // Only direct entries ending in .json are read; subdirectories are not scanned.
    for (const auto& entry : std::filesystem::directory_iterator(contentDir / "destinations"))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    {
        // Records the files of the old images before every row is deleted, so the caller receives
        // them in obsoleteFiles.
        auto old = conn.query("SELECT file FROM catalog_images WHERE file IS NOT NULL");
        while (old.next())
            result.obsoleteFiles.push_back(old.text(0));
    }
    // Image rows are rebuilt from scratch, so every image token changes on each load.
    conn.exec("DELETE FROM catalog_images");

    std::set<std::string> seen;
    // Counts across all files starting from 1. It sets each destination's order and becomes the
    // total returned.
    int position = 0;
    for (const auto& path : files) {
        const auto name = "destinations/" + path.filename().string();
        const auto list = readJsonFile(path);
        if (!list.is_array())
            throw ContentError(name + ": must be a list of destinations");
        for (const auto& item : list) {
            auto loaded = readDestination(item, name, countrySlugs);
            const auto& row = loaded.row;
            const std::string slug = row["slug"];
            // A slug repeated anywhere in the content, even in another file, stops the load.
            if (!seen.insert(slug).second)
                throw ContentError(name + ": " + slug + " appears twice");
            // Folds the slug, both names of the destination and both names of its country into one
            // search string.
            const std::string search = foldForSearch(
                slug + " " + row["name"].get<std::string>() + " " +
                row["nameEl"].get<std::string>() + " " +
                countries[row["country"].get<std::string>()]["name"].get<std::string>() + " " +
                countries[row["country"].get<std::string>()]["nameEl"].get<std::string>());
            // An existing slug is updated in place, so its id stays stable while every other
            // column is replaced. has_naturist is 1 when the destination has any beaches.
            conn.exec(
                "INSERT INTO destinations (slug, position, status, name, name_el, "
                "country_slug, lat, lng, search_text, has_naturist, cover_token, "
                "content_json) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                "ON CONFLICT(slug) DO UPDATE SET position = excluded.position, "
                "status = excluded.status, name = excluded.name, name_el = excluded.name_el, "
                "country_slug = excluded.country_slug, lat = excluded.lat, lng = excluded.lng, "
                "search_text = excluded.search_text, has_naturist = excluded.has_naturist, "
                "cover_token = excluded.cover_token, content_json = excluded.content_json",
                slug, ++position, row["status"].get<std::string>(), row["name"].get<std::string>(),
                row["nameEl"].get<std::string>(), row["country"].get<std::string>(),
                row["lat"].get<double>(), row["lng"].get<double>(), search,
                static_cast<int>(!loaded.content["naturist"].empty()), loaded.images.front().token,
                loaded.content.dump());
            // Reads the id back by slug because it is the same whether the row was inserted or
            // updated.
            auto id = conn.query("SELECT id FROM destinations WHERE slug = ?", slug);
            id.next();
            for (const auto& image : loaded.images)
                conn.exec("INSERT INTO catalog_images (token, destination_id, title, subtitle, "
                          "colour, motif) VALUES (?, ?, ?, ?, ?, ?)",
                          image.token, id.int64(0), image.title, image.subtitle,
                          row["colour"].get<std::string>(), row["motif"].get<std::string>());
        }
    }
    // Destinations taken out of the content leave the catalog.
    auto all = conn.query("SELECT slug FROM destinations");
    // Slugs are collected first, so that no row is deleted while the SELECT is still stepping over
    // the table.
    std::vector<std::string> gone;
    while (all.next())
        if (!seen.contains(all.text(0)))
            gone.push_back(all.text(0));
    for (const auto& slug : gone)
        conn.exec("DELETE FROM destinations WHERE slug = ?", slug);
    // Equals the number of destinations loaded from the content.
    result.destinations = position;
    return result;
}

} // namespace voyalto
