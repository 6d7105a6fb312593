#include "planner/planner.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

namespace voyalto {

namespace {

constexpr int dayEnds = 23 * 60;
constexpr int transferMinutes = 30;
// Without their own car, reaching an outlying area takes a taxi or a bus.
constexpr int slowTransferMinutes = 45;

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

// Morning, afternoon or evening: a good day has a bit of each before it doubles up on any.
int slotOf(const Json& stop) {
    const int at = minutesOf(stop["time"]);
    return at < 12 * 60 ? 0 : at < 17 * 60 ? 1 : 2;
}

bool repeatable(const Json& stop) {
    const auto& kind = stop["kind"];
    return kind == "beach" || kind == "food" || kind == "walk" || kind == "sunset";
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

struct Pick {
    const Json* stop;
    bool again;     // visited on an earlier day
    bool needsRide; // in an area that wants a car the travellers do not have
};

class DayPlanner {
public:
    DayPlanner(const Destination& d, const PlanAnswers& a)
        : d_(d), a_(a), areas_(d.content["areas"]),
          ownVehicle_(a.transport == "car" || a.transport == "motorbike"),
          perDay_(stopsPerDay(a.pace)) {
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

    // Unused in-season stops of `area`; on a late arrival, afternoon and evening ones first.
    std::vector<std::size_t> fresh(std::size_t area, bool afternoonFirst) const {
        std::vector<std::size_t> out;
        const auto& stops = areas_[area]["stops"];
        for (std::size_t i = 0; i < stops.size(); ++i)
            if (inSeason(stops[i], a_.season) && !used_.contains({area, i}))
                out.push_back(i);
        if (afternoonFirst)
            std::stable_partition(out.begin(), out.end(), [&](std::size_t i) {
                return minutesOf(stops[i]["time"]) >= 12 * 60;
            });
        return out;
    }

    // Adds the stop unless it is there already, or it is a second meal in the same part of the
    // day, or (while `spread`) its part of the day is taken.
    void take(std::vector<Pick>& picks, std::set<const Json*>& today, std::size_t area,
              std::size_t index, bool again, bool spread) {
        const Json* stop = &areas_[area]["stops"][index];
        if (today.contains(stop))
            return;
        const bool meal = (*stop)["kind"] == "food";
        for (const auto& pick : picks) {
            const bool sameSlot = slotOf(*pick.stop) == slotOf(*stop);
            if (sameSlot && (spread || (meal && (*pick.stop)["kind"] == "food")))
                return;
        }
        today.insert(stop);
        used_.insert({area, index});
        picks.push_back({stop, again, !ownVehicle_ && areas_[area]["car"].get<bool>()});
    }

    std::vector<Pick> pickStops(int day, std::size_t mainArea) {
        std::vector<Pick> picks;
        std::set<const Json*> today;
        const auto full = [&] { return static_cast<int>(picks.size()) >= perDay_; };
        const auto position = static_cast<std::size_t>(day - 1) % order_.size();
        const bool firstRound = static_cast<std::size_t>(day - 1) < order_.size();
        // Areas whose own day has passed, nearest first; in later rounds every other area.
        std::vector<std::size_t> visited, ahead;
        for (std::size_t step = 1; step < order_.size(); ++step) {
            const auto back = (position + order_.size() - step) % order_.size();
            if (!firstRound || back < position)
                visited.push_back(order_[back]);
            if (firstRound && position + step < order_.size())
                ahead.push_back(order_[position + step]);
        }
        // A day trip fills a day of its own area; never an arrival afternoon or someone
        // else's day.
        const auto fits = [&](std::size_t area, std::size_t i) {
            return areas_[area]["stops"][i]["kind"] != "daytrip" ||
                   (area == mainArea && !lateStart(day));
        };
        bool spread = true;
        const auto takeFresh = [&](std::size_t area) {
            for (auto i : fresh(area, lateStart(day)))
                if (!full() && fits(area, i))
                    take(picks, today, area, i, false, spread);
        };
        // Going back to a place: first what bears repeating (a beach, a walk, a table, a
        // sunset), and only when nothing else is left, anything.
        const auto takeAgain = [&](std::size_t area, bool anything) {
            const auto& stops = areas_[area]["stops"];
            for (std::size_t i = 0; i < stops.size() && !full(); ++i)
                if (inSeason(stops[i], a_.season) && (anything || repeatable(stops[i])) &&
                    fits(area, i))
                    take(picks, today, area, i, true, spread);
        };

        // Each source is read twice: first for a stop in each part of the day (morning,
        // afternoon, evening), then for whatever the pace still asks for.
        const auto twice = [&](auto&& source) {
            spread = true;
            source();
            spread = false;
            source();
        };
        twice([&] { takeFresh(mainArea); });
        twice([&] {
            for (auto area : visited)
                takeFresh(area);
        });
        takeAgain(mainArea, false);
        for (auto area : visited)
            takeAgain(area, false);
        // Places saved for their own day come forward only when nothing else is left.
        for (auto area : ahead)
            takeFresh(area);
        takeAgain(mainArea, true);
        for (auto area : visited)
            takeAgain(area, true);
        std::stable_sort(picks.begin(), picks.end(), [](const Pick& x, const Pick& y) {
            return minutesOf((*x.stop)["time"]) < minutesOf((*y.stop)["time"]);
        });
        return picks;
    }

    Json schedule(int day, const std::vector<Pick>& picks) const {
        Json stops = Json::array();
        int cursor = lateStart(day) ? 14 * 60 : a_.pace == "relaxed" ? 10 * 60 : 9 * 60;
        const int count = static_cast<int>(picks.size());
        for (int i = 0; i < count; ++i) {
            const auto& stop = *picks[i].stop;
            const int left = count - i;
            // Keep room for the stops still to come before the day ends.
            const int latest = dayEnds - (left - 1) * 60;
            // Times on a plan read best in quarters of an hour.
            int at = (std::max(minutesOf(stop["time"]), cursor) + 14) / 15 * 15;
            at = std::max(cursor, std::min(at, latest));
            const int stay =
                std::max(30, std::min(stop["minutes"].get<int>(), (dayEnds - at) / left));
            cursor = at + stay + (picks[i].needsRide ? slowTransferMinutes : transferMinutes);

            std::string note = stop["note"];
            if (picks[i].again)
                note = "Ξανά, γιατί αξίζει. " + note;
            if (picks[i].needsRide)
                note += " Χωρίς δικό σας όχημα: ταξί, τοπικό λεωφορείο ή οργανωμένη εκδρομή.";
            stops.push_back(Json{{"time", clock(std::min(at, 23 * 60 + 30))},
                                 {"label", stop["name"]},
                                 {"note", note}});
        }
        return stops;
    }

    static const Json* highlightOf(const std::vector<Pick>& picks) {
        const Json* best = nullptr;
        for (const auto& pick : picks) {
            const auto& kind = (*pick.stop)["kind"];
            if (kind == "food" || kind == "walk")
                continue;
            if (!best || (*pick.stop)["minutes"].get<int>() > (*best)["minutes"].get<int>())
                best = pick.stop;
        }
        return best ? best : picks.empty() ? nullptr : picks.front().stop;
    }

    Json planDay(int day) {
        const auto cycle = static_cast<std::size_t>(day - 1) / order_.size();
        const auto areaIndex = order_[static_cast<std::size_t>(day - 1) % order_.size()];
        const auto& area = areas_[areaIndex];
        const auto picks = pickStops(day, areaIndex);

        std::string title = area["name"];
        if (cycle > 0)
            title += ", με άλλη ματιά";
        std::string summary = area["summary"];
        if (lateStart(day))
            summary = std::string(arrivalPhrase(a_.transport)) +
                      ", τακτοποίηση και πρώτη γνωριμία το απόγευμα. " + summary;
        if (day == 1 && a_.travelers >= 5)
            summary += " Για παρέα " + std::to_string(a_.travelers) +
                       " ατόμων, κλείστε τραπέζι και εισιτήρια από νωρίς.";
        if (std::any_of(picks.begin(), picks.end(), [](const Pick& p) { return p.needsRide; }))
            summary += " Η μέρα θέλει μετακίνηση: κανονίστε ταξί ή εκδρομή από την προηγούμενη.";
        if (day == a_.days && a_.days > 1)
            summary += " Τελευταία μέρα: αφήστε χρόνο για αποσκευές και αναχώρηση.";

        Json out{{"day", day}, {"title", title}, {"summary", summary}};
        if (const auto* highlight = highlightOf(picks))
            out["highlight"] = (*highlight)["name"];
        out["highlightPhoto"] =
            Json{{"url", catalogImageUrl(area["image"])},
                 {"title", area["name"].get<std::string>() + ", " + d_.nameEl + " (εικονογράφηση)"},
                 {"author", catalogImageAuthor},
                 {"license", catalogImageLicense},
                 {"sourceUrl", ""}};
        out["stops"] = schedule(day, picks);
        out["area"] = area["name"];
        return out;
    }

    const Destination& d_;
    const PlanAnswers& a_;
    const Json& areas_;
    bool ownVehicle_;
    int perDay_;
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
