#include "planner/planner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

namespace voyalto {

namespace {

constexpr int lastStart = 23 * 60;
constexpr int transferMinutes = 30;
// Without their own car, reaching an outlying area takes a taxi or a bus.
constexpr int slowTransferMinutes = 45;
constexpr double pi = 3.14159265358979323846;

int minutesOf(const std::string& hhmm) {
    return std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(3, 2));
}

std::string clock(int minutes) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 24, minutes % 60);
    return text;
}

bool inSeason(const Json& stop, const std::string& season) {
    if (const auto it = stop.find("seasons"); it != stop.end())
        return std::find(it->begin(), it->end(), season) != it->end();
    // Nobody swims in the Mediterranean in January; other stops suit every season unless the
    // content says otherwise.
    return !(stop["kind"] == "beach" && season == "winter");
}

bool repeatable(const Json& stop) {
    const auto& kind = stop["kind"];
    return kind == "beach" || kind == "food" || kind == "walk" || kind == "sunset";
}

// Local clock offset from UTC in the middle of each season: the catalog's countries all keep
// standard time in winter and summer time from spring to autumn, except Turkey.
int utcOffsetMinutes(const std::string& country, const std::string& season) {
    const bool summerTime = season != "winter" && country != "turkey";
    int standard = 60;
    if (country == "greece" || country == "cyprus")
        standard = 120;
    else if (country == "turkey")
        standard = 180;
    else if (country == "portugal")
        standard = 0;
    return standard + (summerTime ? 60 : 0);
}

// When the sun sets at the destination in the middle of the season, local clock minutes. A
// sunset written at 19:30 is right for May but an hour early in July and two hours late in
// January, so the planner works it out instead of trusting one time for the whole year.
int sunsetMinutes(const Destination& d, const std::string& season) {
    const int dayOfYear = season == "winter"   ? 15
                          : season == "spring" ? 110
                          : season == "summer" ? 196
                                               : 278;
    const double rad = pi / 180;
    const double declination = -23.44 * std::cos(2 * pi / 365 * (dayOfYear + 10));
    const double b = 2 * pi * (dayOfYear - 81) / 364;
    const double equationOfTime = 9.87 * std::sin(2 * b) - 7.53 * std::cos(b) - 1.5 * std::sin(b);
    const double cosHour =
        (std::sin(-0.833 * rad) - std::sin(d.lat * rad) * std::sin(declination * rad)) /
        (std::cos(d.lat * rad) * std::cos(declination * rad));
    const double hourAngle = std::acos(std::clamp(cosHour, -1.0, 1.0)) / rad;
    const double noonUtc = 720 - 4 * d.lng - equationOfTime;
    return static_cast<int>(std::lround(noonUtc + 4 * hourAngle)) +
           utcOffsetMinutes(d.countrySlug, season);
}

const char* arrivalPhrase(const std::string& transport) {
    if (transport == "plane")
        return "Άφιξη με το αεροπλάνο";
    if (transport == "boat")
        return "Άφιξη με το πλοίο";
    if (transport == "train")
        return "Άφιξη με το τρένο";
    if (transport == "bus")
        return "Άφιξη με το λεωφορείο";
    return nullptr;
}

// Morning, afternoon or evening: a good day has a bit of each before it doubles up on any.
int slotOf(int minutes) {
    return minutes < 12 * 60 ? 0 : minutes < 17 * 60 ? 1 : 2;
}

struct Pick {
    std::size_t area, index;
    const Json* stop;
    int earliest;   // when a local would go
    int latest;     // the last start that makes sense for the kind of stop
    int stretched;  // the last start still acceptable when nothing unseen fits otherwise
    int lastResort; // the last start when the day cannot be filled otherwise
    bool again;     // visited on an earlier day
    bool needsRide; // in an area that wants a car the travellers do not have
    int at = 0;     // the scheduled start
};

class DayPlanner {
public:
    DayPlanner(const Destination& d, const PlanAnswers& a)
        : d_(d), a_(a), areas_(d.content["areas"]),
          ownVehicle_(a.transport == "car" || a.transport == "motorbike"),
          perDay_(stopsPerDay(a.pace)), sunset_(sunsetMinutes(d, a.season)) {
        // Areas that need a car come last for travellers without one: they are visited only
        // when the trip is long enough to run out of closer places.
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t i = 0; i < areas_.size(); ++i) {
                const bool later = !ownVehicle_ && areas_[i]["car"].get<bool>();
                if (later == (pass == 1) && hasStopsInSeason(i))
                    order_.push_back(i);
            }
    }

    Json days() {
        Json out = Json::array();
        if (order_.empty())
            return out;
        for (int day = 1; day <= a_.days; ++day)
            out.push_back(planDay(day));
        return out;
    }

private:
    bool hasStopsInSeason(std::size_t area) const {
        const auto& stops = areas_[area]["stops"];
        return std::any_of(stops.begin(), stops.end(),
                           [&](const Json& s) { return inSeason(s, a_.season); });
    }

    bool lateStart(int day) const { return day == 1 && arrivalPhrase(a_.transport) != nullptr; }

    int dayStarts(int day) const {
        return lateStart(day) ? 14 * 60 : a_.pace == "relaxed" ? 10 * 60 : 9 * 60;
    }

    Pick pickOf(std::size_t area, std::size_t index) const {
        const Json& stop = areas_[area]["stops"][index];
        const std::string kind = stop["kind"];
        int earliest = minutesOf(stop["time"]);
        int latest = std::min(earliest + 300, 22 * 60); // a sight or a walk: any time of day
        if (kind == "sunset") {
            // Arrive with time to settle, and stay for the last light.
            earliest = (sunset_ - 45) / 15 * 15;
            latest = earliest + 15;
        } else if (kind == "food") {
            // Still lunch, still dinner: a Mediterranean dinner may start late, never after
            // half past ten.
            latest = std::min(earliest + (earliest >= 18 * 60 ? 120 : 90), 22 * 60 + 30);
        } else if (kind == "daytrip") {
            latest = earliest; // boats and tours leave at set times
        } else if (kind == "beach") {
            latest = earliest + 150; // swimming ends before the sun goes down
        } else if (kind == "museum") {
            latest = std::max(earliest + 60, 16 * 60); // before closing time
        }
        // A sight or a walk can wait for the evening and a swim for the late afternoon; a
        // museum closes, a meal is a meal, and boats and sunsets keep no one waiting.
        int stretched = latest;
        if (kind == "beach")
            stretched = std::max(latest, sunset_ - 150);
        else if (kind == "sight" || kind == "walk")
            stretched = 22 * 60;
        // Only so that the day holds what the pace promised: a late visit before closing, a
        // swim in the last hour of sun, a sight lit at night; boats and sunsets never move.
        int lastResort = stretched;
        if (kind == "beach")
            lastResort = std::max(stretched, sunset_ - 60);
        else if (kind == "museum")
            lastResort = std::max(stretched, 18 * 60);
        else if (kind == "sight" || kind == "walk")
            lastResort = lastStart;
        return {area,
                index,
                &stop,
                earliest,
                latest,
                stretched,
                lastResort,
                used_.contains({area, index}),
                !ownVehicle_ && areas_[area]["car"].get<bool>()};
    }

    // Gives each pick its start, in the given order; false when one of them cannot start in
    // time or the day runs out.
    bool schedule(int day, std::vector<Pick>& picks) const {
        int cursor = dayStarts(day);
        for (auto& pick : picks) {
            // A day trip that opens the day sets its start: the boat leaves when it leaves.
            const bool setsOff =
                &pick == &picks.front() && (*pick.stop)["kind"] == "daytrip" && !lateStart(day);
            const int from = setsOff ? pick.earliest : cursor;
            // Times on a plan read best in quarters of an hour.
            pick.at = (std::max(pick.earliest, from) + 14) / 15 * 15;
            if (pick.at > std::min(pick.latest, lastStart))
                return false;
            cursor = pick.at + (*pick.stop)["minutes"].get<int>() +
                     (pick.needsRide ? slowTransferMinutes : transferMinutes);
        }
        return true;
    }

    // Adds the stop if the day can hold it: not twice, one sunset, one meal in each part of
    // the day, a day trip only on its own area's day and never on an arrival afternoon, and
    // (while `spread`) one stop in each part of the day before doubling up.
    bool tryTake(int day, std::vector<Pick>& picks, std::size_t mainArea, std::size_t area,
                 std::size_t index, bool spread, int stretch) const {
        Pick candidate = pickOf(area, index);
        const std::string kind = (*candidate.stop)["kind"];
        if (stretch == 1)
            candidate.latest = candidate.stretched;
        else if (stretch == 2)
            candidate.latest = candidate.lastResort;
        else if (stretch == 3 && kind != "daytrip" && kind != "sunset" && kind != "food")
            candidate.latest = lastStart;
        if (!inSeason(*candidate.stop, a_.season))
            return false;
        if (kind == "daytrip" && (area != mainArea || lateStart(day)))
            return false;
        for (const auto& pick : picks) {
            if (pick.stop == candidate.stop)
                return false;
            // A meal shares its part of the day with a sight, never with another meal.
            const std::string other = (*pick.stop)["kind"];
            const bool sameSlot = slotOf(pick.earliest) == slotOf(candidate.earliest);
            const bool meals = kind == "food", otherMeal = other == "food";
            if ((kind == "sunset" && other == "sunset") ||
                (sameSlot && meals == otherMeal && (spread || meals)))
                return false;
        }
        // In the order of the times a local would go, or else later in the day, after
        // something that cannot wait (a walk after the sunset rather than before it).
        const auto natural = static_cast<std::size_t>(
            std::upper_bound(picks.begin(), picks.end(), candidate.earliest,
                             [](int at, const Pick& p) { return at < p.earliest; }) -
            picks.begin());
        for (std::size_t place = natural; place <= picks.size(); ++place) {
            auto trial = picks;
            trial.insert(trial.begin() + static_cast<std::ptrdiff_t>(place), candidate);
            if (schedule(day, trial)) {
                picks = std::move(trial);
                return true;
            }
        }
        return false;
    }

    std::vector<Pick> pickStops(int day, std::size_t mainArea) const {
        std::vector<Pick> picks;
        const auto full = [&] { return static_cast<int>(picks.size()) >= perDay_; };
        const auto position = static_cast<std::size_t>(day - 1) % order_.size();
        // The day's own area first, then the others: those already visited, the most recent
        // first, and only then those whose own day is still to come.
        std::vector<std::size_t> areas{mainArea};
        const bool firstRound = static_cast<std::size_t>(day - 1) < order_.size();
        for (std::size_t step = 1; step < order_.size(); ++step) {
            const auto back = (position + order_.size() - step) % order_.size();
            if (!firstRound || back < position)
                areas.push_back(order_[back]);
        }
        // An area whose own day is still to come in this trip keeps its places for that day.
        for (std::size_t next = std::max<std::size_t>(position + 1, a_.days);
             firstRound && next < order_.size(); ++next)
            areas.push_back(order_[next]);

        const auto candidates = [&](std::size_t area, bool again) {
            std::vector<std::size_t> out;
            const auto& stops = areas_[area]["stops"];
            for (std::size_t i = 0; i < stops.size(); ++i)
                if (used_.contains({area, i}) == again)
                    out.push_back(i);
            // On an arrival afternoon the afternoon and evening come first; on a day of going
            // back, what bears repeating (a beach, a walk, a table, a sunset) comes first.
            std::stable_partition(out.begin(), out.end(), [&](std::size_t i) {
                const Json& stop = stops[i];
                return again ? repeatable(stop)
                             : !lateStart(day) || minutesOf(stop["time"]) >= 12 * 60;
            });
            // A day trip is the reason for its area's day: it is planned first and the rest
            // of the day fits around it. A day has one sunset: an area's own is not left for
            // another day that already has one.
            std::stable_partition(out.begin(), out.end(),
                                  [&](std::size_t i) { return stops[i]["kind"] == "sunset"; });
            std::stable_partition(out.begin(), out.end(),
                                  [&](std::size_t i) { return stops[i]["kind"] == "daytrip"; });
            return out;
        };
        const auto fill = [&](const std::vector<std::size_t>& from, bool again, int stretch,
                              bool onlyRepeatable) {
            // First one stop in each part of the day, then kinds the day does not have yet (in
            // summer a swim before all), then whatever the pace still asks for.
            const auto newKind = [&](const Json& stop) {
                return std::none_of(picks.begin(), picks.end(), [&](const Pick& p) {
                    return (*p.stop)["kind"] == stop["kind"];
                });
            };
            for (auto area : from)
                for (const int pass : {0, 1, 2, 3})
                    for (auto i : candidates(area, again)) {
                        const Json& stop = areas_[area]["stops"][i];
                        const bool swim = a_.season == "summer" && stop["kind"] == "beach";
                        if (!full() && (!onlyRepeatable || repeatable(stop)) &&
                            (pass != 1 || (swim && newKind(stop))) && (pass != 2 || newKind(stop)))
                            tryTake(day, picks, mainArea, area, i, pass == 0, stretch);
                    }
        };
        // Nothing is seen twice while something unseen still fits the day, even at a less
        // usual hour; and the usual hour is kept wherever the content allows. The places of
        // days to come are taken last, so that the day holds what the pace promised.
        fill(areas, false, 0, false);
        fill(areas, false, 1, false);
        std::vector<std::size_t> later;
        for (auto area : order_)
            if (std::find(areas.begin(), areas.end(), area) == areas.end())
                later.push_back(area);
        // Each round lets more run late; the last (3) anything but a boat, a sunset or a meal:
        // only small destinations at a full pace get that far.
        for (const int stretch : {0, 1, 2, 3}) {
            fill(areas, false, stretch, false);
            fill(later, false, stretch, false);
        }
        // A boat out from morning to evening leaves room for one stop fewer: better that than
        // going back somewhere while unseen places wait for a day with room for them.
        const bool dayTrip = std::any_of(picks.begin(), picks.end(), [](const Pick& p) {
            return (*p.stop)["kind"] == "daytrip";
        });
        if (dayTrip && static_cast<int>(picks.size()) >= perDay_ - 1)
            return picks;
        // Going back: the day's own area first, and in each area first what bears repeating.
        const std::vector<std::size_t> own{mainArea}, others(areas.begin() + 1, areas.end());
        for (const int stretch : {0, 1, 2, 3}) {
            fill(own, true, stretch, true);
            fill(own, true, stretch, false);
            fill(others, true, stretch, true);
            fill(others, true, stretch, false);
        }
        return picks;
    }

    static const Pick* highlightOf(const std::vector<Pick>& picks) {
        const Pick* best = nullptr;
        for (const auto& pick : picks) {
            const auto& kind = (*pick.stop)["kind"];
            if (kind == "food" || kind == "walk")
                continue;
            if (!best || (*pick.stop)["minutes"].get<int>() > (*best->stop)["minutes"].get<int>())
                best = &pick;
        }
        return best ? best : picks.empty() ? nullptr : &picks.front();
    }

    Json planDay(int day) {
        const auto mainArea = order_[static_cast<std::size_t>(day - 1) % order_.size()];
        const auto picks = pickStops(day, mainArea);

        // The day is named after the places its stops are in, its own area first.
        std::vector<std::size_t> visits;
        for (auto area : order_)
            if (std::any_of(picks.begin(), picks.end(),
                            [&](const Pick& p) { return p.area == area; }))
                visits.push_back(area);
        std::stable_partition(visits.begin(), visits.end(),
                              [&](std::size_t area) { return area == mainArea; });
        if (visits.empty())
            visits.push_back(mainArea);
        const auto& area = areas_[visits.front()];
        const bool allAgain = !picks.empty() && std::all_of(picks.begin(), picks.end(),
                                                            [](const Pick& p) { return p.again; });

        std::string title = area["name"];
        for (std::size_t i = 1; i < visits.size(); ++i)
            title += " · " + areas_[visits[i]]["name"].get<std::string>();
        if (allAgain)
            title += ", με άλλη ματιά";
        std::string summary = area["summary"];
        if (lateStart(day))
            summary = std::string(arrivalPhrase(a_.transport)) +
                      ", τακτοποίηση και πρώτη γνωριμία το απόγευμα. " + summary;
        if (visits.size() > 1)
            summary += " Η μέρα συνεχίζει και σε όσα έμειναν από άλλες περιοχές.";
        if (std::any_of(picks.begin(), picks.end(), [](const Pick& p) { return p.again; }))
            summary += allAgain ? " Όσα προτείνουμε εδώ τα έχετε δει· η μέρα ξαναπηγαίνει σε "
                                  "όσα αξίζουν δεύτερη επίσκεψη."
                                : " Όσα δεν είδατε ακόμα δεν φτάνουν για όλη τη μέρα· "
                                  "κάποια στάση είναι δεύτερη επίσκεψη.";
        if (day == 1 && a_.travelers >= 5)
            summary += " Για παρέα " + std::to_string(a_.travelers) +
                       " ατόμων, κλείστε τραπέζι και εισιτήρια από νωρίς.";
        if (std::any_of(picks.begin(), picks.end(), [](const Pick& p) { return p.needsRide; }))
            summary += " Η μέρα θέλει μετακίνηση: κανονίστε ταξί ή εκδρομή από την προηγούμενη.";
        if (day == a_.days && a_.days > 1)
            summary += " Τελευταία μέρα: αφήστε χρόνο για αποσκευές και αναχώρηση.";

        Json out{{"day", day}, {"title", title}, {"summary", summary}};
        if (const auto* highlight = highlightOf(picks))
            out["highlight"] = (*highlight->stop)["name"];
        out["highlightPhoto"] =
            Json{{"url", catalogImageUrl(area["image"])},
                 {"title", area["name"].get<std::string>() + ", " + d_.nameEl + " (εικονογράφηση)"},
                 {"author", catalogImageAuthor},
                 {"license", catalogImageLicense},
                 {"sourceUrl", ""}};

        Json stops = Json::array();
        for (const auto& pick : picks) {
            used_.insert({pick.area, pick.index});
            std::string note = (*pick.stop)["note"];
            if (pick.again)
                note = "Ξανά, γιατί αξίζει. " + note;
            if (pick.needsRide)
                note += " Χωρίς δικό σας όχημα: ταξί, τοπικό λεωφορείο ή οργανωμένη εκδρομή.";
            stops.push_back(
                Json{{"time", clock(pick.at)}, {"label", (*pick.stop)["name"]}, {"note", note}});
        }
        out["stops"] = std::move(stops);
        out["area"] = area["name"];
        return out;
    }

    const Destination& d_;
    const PlanAnswers& a_;
    const Json& areas_;
    bool ownVehicle_;
    int perDay_;
    int sunset_;
    std::vector<std::size_t> order_;
    std::set<std::pair<std::size_t, std::size_t>> used_;
};

Json seasonWarning(const Destination& d, const std::string& season) {
    const auto& notes = d.content["seasonNotes"];
    if (const auto it = notes.find(season); it != notes.end())
        return *it;
    if (season == "winter" && d.content["seaside"].get<bool>())
        return "Τον χειμώνα η θάλασσα " + d.content["inEl"].get<std::string>() +
               " είναι κρύα για κολύμπι και πολλές ταβέρνες, beach bars και καΐκια μένουν "
               "κλειστά ως την άνοιξη· το πλάνο αφήνει έξω τις παραλίες.";
    return nullptr;
}

} // namespace

int stopsPerDay(const std::optional<std::string>& pace) {
    if (pace == "relaxed")
        return 3;
    if (pace == "full")
        return 5;
    return 4;
}

Json generatePlan(const Destination& destination, const PlanAnswers& answers) {
    DayPlanner planner(destination, answers);
    return Json{{"destinationSlug", destination.slug},
                {"title", destination.nameEl + " · " + std::to_string(answers.days) +
                              (answers.days == 1 ? " μέρα" : " μέρες")},
                {"travelers", answers.travelers},
                {"transport", answers.transport},
                {"season", answers.season},
                {"pace", answers.pace ? Json(*answers.pace) : Json(nullptr)},
                {"seasonWarning", seasonWarning(destination, answers.season)},
                {"days", planner.days()}};
}

Json naturistBeachesJson(const Destination& destination) {
    Json beaches = Json::array();
    for (auto beach : destination.content["naturist"]) {
        const std::string token = beach["image"];
        beach.erase("image");
        beach["photo"] = Json{{"url", catalogImageUrl(token)},
                              {"author", catalogImageAuthor},
                              {"license", catalogImageLicense},
                              {"title", beach["name"].get<std::string>() + " (εικονογράφηση)"},
                              {"caption", nullptr}};
        beaches.push_back(std::move(beach));
    }
    return beaches;
}

} // namespace voyalto
