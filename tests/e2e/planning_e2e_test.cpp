// The app's planning and catalog services against the real service with its own content: every
// answer must pass the app's strict readers, and what the service promises (search, the age
// gate, saved trips, beaches added to a trip) must hold as the app sees it.

#include "core/api/api_exception.h"
#include "core/api/public_catalog_service.h"
#include "core/api/trips_service.h"
#include "core/api/wizard_service.h"
#include "real_service_fixture.h"
#include "run_task.h"

#include <QImage>
#include <QSet>
#include <algorithm>

namespace {

// Holds the planner, catalog and trips services, all built over the fixture's one client, so they
// share its session. A sign-up or age confirmation made through one is seen by the others. This
// `trips` hides the fixture's member of the same name, and both talk through the same client. The
// members are initialized after the RealServiceTest base, so `*client` already exists when they
// are built.
class PlanningE2e : public RealServiceTest {
protected:
    WizardService wizard{*client};
    PublicCatalogService catalog{*client};
    TripsService trips{*client};

    // Fetches the whole trip list on every call and scans it for the id. It returns nullopt when
    // the list lacks that id, so a caller can tell a missing trip from a trip with no days.
    std::optional<Trip> tripById(const QString& id) {
        for (const Trip& trip : runTask(trips.list()))
            if (trip.id == id)
                return trip;
        return std::nullopt;
    }
};

// Duplicate slugs collapse in the set, so comparing the set's size with the list's size reveals a
// repeated destination.
QSet<QString> slugsOf(const QList<DestinationCard>& cards) {
    QSet<QString> slugs;
    for (const DestinationCard& card : cards)
        slugs.insert(card.slug);
    return slugs;
}

// Runs the call to completion and returns the ApiException's message. If the call succeeds, it
// records a non-fatal failure and returns an empty string, so the caller's own isEmpty checks also
// fail. Exceptions of any other type propagate unchanged.
QString apiErrorText(QCoro::Task<void> call) {
    try {
        runTask(std::move(call));
    } catch (const ApiException& e) {
        return e.message;
    }
    ADD_FAILURE() << "expected ApiException";
    return {};
}

// Turns a plan task into a void task so apiErrorText can take it. The plan result is dropped,
// because only whether it throws matters.
QCoro::Task<void> discardPlan(QCoro::Task<PlanResult> task) {
    co_await std::move(task);
}

TEST_F(PlanningE2e, CatalogReadsWholeWithCoversAndSearchIgnoresCaseAndAccents) {
    const QList<DestinationCard> all = runTask(catalog.allDestinations());
    // The service's own content is expected to hold at least 40 destinations.
    ASSERT_GE(all.size(), 40);
    EXPECT_EQ(slugsOf(all).size(), all.size()) << "a destination came twice";
    // Every page at its own size must add up to the same catalog.
    const HttpResponse first = runTask(client->get(
        QStringLiteral("/destinations.php"),
        {{"status", "writing"}, {"pageSize", "7"}, {"page", "1"}, {"with_photo", "1"}}));
    // The first page, asked for with pageSize 7, still reports the total over all pages. That
    // total must equal the count allDestinations gathered. For example, with 42 destinations only
    // 7 cards come back, but total is 42.
    EXPECT_EQ(first.body.at("total"), all.size());
    // Every card must carry a photo with a URL; the slug is printed to name the card that lacks
    // one.
    for (const DestinationCard& card : all) {
        ASSERT_TRUE(card.photo) << card.slug.toStdString();
        EXPECT_FALSE(card.photo->url.isEmpty());
    }
    // Downloads the first cover through the same client; a null QImage means the bytes did not
    // decode as a picture.
    const QImage cover = QImage::fromData(runTask(client->getBytes(all[0].photo->url)));
    EXPECT_FALSE(cover.isNull());

    // The spellings differ in case, accents, script and leading spaces, and each must still rank
    // the same destination first with the same display and country lines.
    for (const char* query : {"λευκαδα", "Lefkada", "ΛΕΥΚΆΔΑ", "  λευκάδα"}) {
        const QList<DestinationCard> found = runTask(catalog.search(QString::fromUtf8(query)));
        ASSERT_FALSE(found.isEmpty()) << query;
        EXPECT_EQ(found[0].slug, "lefkada") << query;
        EXPECT_EQ(found[0].displayName(), "Λευκάδα");
        EXPECT_EQ(found[0].countryLine(), "Ελλάδα");
    }
    // A query matching nothing gives an empty list, not an error.
    EXPECT_TRUE(runTask(catalog.search(QStringLiteral("zzzz-nowhere"))).isEmpty());
    // An empty query returns the first page of the catalog, capped at searchPageSize. For example,
    // with 45 destinations and a page size of 20, exactly 20 come back.
    EXPECT_EQ(runTask(catalog.search(QString())).size(),
              std::min<qsizetype>(all.size(), PublicCatalogService::searchPageSize));

    const QList<DestinationCard> naturist = runTask(catalog.naturistDestinations());
    EXPECT_GE(naturist.size(), 8);
    EXPECT_TRUE(slugsOf(all).contains(slugsOf(naturist)));
    EXPECT_TRUE(slugsOf(naturist).contains(QStringLiteral("lefkada")));
    EXPECT_LT(naturist.size(), all.size());
}

TEST_F(PlanningE2e, PlannerSearchAndCountries) {
    const QList<Destination> found = runTask(wizard.searchDestinations(QStringLiteral("λευκαδα")));
    // This planner search must match exactly one destination, unlike the catalog search, which
    // only checks the first hit.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].slug, "lefkada");
    EXPECT_EQ(found[0].countrySlug, "greece");

    const QList<CountryOption> countries = runTask(wizard.fetchCountries());
    ASSERT_GE(countries.size(), 2);
    QSet<QString> seen;
    // One pass checks both rules. Each slug must not have appeared before, and display names must
    // not decrease. QString's `<=` compares UTF-16 code units, not locale order, so the check
    // follows the service's order only as far as those agree.
    for (qsizetype i = 0; i < countries.size(); ++i) {
        EXPECT_FALSE(seen.contains(countries[i].slug)) << countries[i].slug.toStdString();
        seen.insert(countries[i].slug);
        if (i > 0) {
            EXPECT_LE(countries[i - 1].displayName(), countries[i].displayName());
        }
    }
    ASSERT_TRUE(seen.contains(QStringLiteral("greece")));

    // A country narrows the search to its own destinations.
    const QList<Destination> greek =
        runTask(wizard.searchDestinations(QString(), QStringLiteral("greece")));
    ASSERT_FALSE(greek.isEmpty());
    for (const Destination& d : greek)
        EXPECT_EQ(d.countrySlug, "greece") << d.slug.toStdString();
    // Filtering by country must return fewer destinations than the unfiltered search.
    EXPECT_LT(greek.size(), runTask(wizard.searchDestinations(QString())).size());
}

TEST_F(PlanningE2e, VisitorPlanIsNotSavedAndBeachesWaitForTheAgeGate) {
    const PlanResult before =
        runTask(wizard.plan(QStringLiteral("lefkada"), 3, 2, QStringLiteral("car"),
                            QStringLiteral("summer"), QStringLiteral("relaxed")));
    // Not signed in, the plan comes back unsaved and without a trip id.
    EXPECT_FALSE(before.saved);
    EXPECT_EQ(before.tripId, std::nullopt);
    ASSERT_EQ(before.days.size(), 3);
    // Days are numbered from 1, so three days carry 1, 2 and 3, and each has a title and at least
    // one stop.
    for (qsizetype i = 0; i < before.days.size(); ++i) {
        EXPECT_EQ(before.days[i].day, i + 1);
        EXPECT_FALSE(before.days[i].title.isEmpty());
        EXPECT_FALSE(before.days[i].stops.isEmpty());
    }
    EXPECT_EQ(before.seasonWarning, std::nullopt);
    EXPECT_FALSE(before.kidsActivities.isEmpty());
    EXPECT_FALSE(before.nightlife.isEmpty());
    // Before the age gate the destination reports naturist content and demands the gate, but
    // withholds both the beaches and the summary.
    EXPECT_TRUE(before.hasNaturistContent);
    EXPECT_TRUE(before.naturistGateRequired);
    EXPECT_TRUE(before.naturistBeaches.isEmpty());
    EXPECT_EQ(before.summary, std::nullopt);

    // The confirmation goes through the catalog service but lands on the shared client's session,
    // so the planner's next answer changes.
    runTask(catalog.confirmNaturistAge());
    const PlanResult after = runTask(wizard.plan(QStringLiteral("lefkada"), 3, 2,
                                                 QStringLiteral("car"), QStringLiteral("summer")));
    EXPECT_FALSE(after.saved);
    EXPECT_FALSE(after.naturistGateRequired);
    ASSERT_FALSE(after.naturistBeaches.isEmpty());
    ASSERT_TRUE(after.summary);
    EXPECT_FALSE(after.summary->isEmpty());
    // Each beach released after the gate must have a name, an area, a designation and a photo URL;
    // the beach name labels any failure.
    for (const NaturistBeach& beach : after.naturistBeaches) {
        EXPECT_FALSE(beach.name.isEmpty());
        EXPECT_FALSE(beach.area.isEmpty());
        EXPECT_FALSE(beach.designation.isEmpty()) << beach.name.toStdString();
        ASSERT_TRUE(beach.photo) << beach.name.toStdString();
        EXPECT_FALSE(beach.photo->url.isEmpty());
    }

    const PlanResult winter =
        runTask(wizard.plan(QStringLiteral("lefkada"), 2, 1, QStringLiteral("plane"),
                            QStringLiteral("winter"), QStringLiteral("full")));
    ASSERT_TRUE(winter.seasonWarning);
    EXPECT_FALSE(winter.seasonWarning->isEmpty());
}

// Every destination's content, beaches included, must pass the strict readers.
TEST_F(PlanningE2e, EveryDestinationsPlanPassesTheReaders) {
    // Confirming first means no destination should report the gate as required.
    runTask(catalog.confirmNaturistAge());
    const QSet<QString> naturist = slugsOf(runTask(catalog.naturistDestinations()));
    // Seasons rotate by index: destination 0 gets spring, 1 summer, 2 autumn, 3 winter, and 4
    // spring again, so every season is read across the catalog.
    const QStringList seasons{"spring", "summer", "autumn", "winter"};
    const QList<DestinationCard> all = runTask(catalog.allDestinations());
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString& slug = all[i].slug;
        SCOPED_TRACE(slug.toStdString());
        const PlanResult r =
            runTask(wizard.plan(slug, 2, 3, QStringLiteral("car"), seasons[i % seasons.size()]));
        EXPECT_EQ(r.days.size(), 2);
        // Membership in the naturist list decides all three of these: whether there is naturist
        // content, whether beaches come back and whether a summary is present.
        EXPECT_EQ(r.hasNaturistContent, naturist.contains(slug));
        EXPECT_FALSE(r.naturistGateRequired);
        EXPECT_EQ(r.naturistBeaches.isEmpty(), !naturist.contains(slug));
        EXPECT_EQ(r.summary.has_value(), naturist.contains(slug));
    }
}

TEST_F(PlanningE2e, SignedInPlanIsSavedReplannedAndGetsABeachOnceAdult) {
    // Signing up leaves the session on the shared client, so the planner now keeps the plan as a
    // trip.
    signUp(QStringLiteral("eleni@example.gr"));
    const PlanResult first = runTask(wizard.plan(QStringLiteral("lefkada"), 3, 2,
                                                 QStringLiteral("car"), QStringLiteral("summer")));
    EXPECT_TRUE(first.saved);
    ASSERT_TRUE(first.tripId);
    EXPECT_TRUE(first.naturistGateRequired); // a new account on a device that never confirmed
    // The saved trip must hold exactly the days the planner answered.
    const std::optional<Trip> stored = tripById(*first.tripId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->days, first.days);

    // Asking again with the result's trip replaces that trip's plan.
    const PlanResult again =
        runTask(wizard.plan(QStringLiteral("lefkada"), 4, 2, QStringLiteral("car"),
                            QStringLiteral("summer"), QStringLiteral("full"), *first.tripId));
    EXPECT_TRUE(again.saved);
    EXPECT_EQ(again.tripId, first.tripId);
    // Re-planning with a trip id replaces that trip's plan, so the list still holds one trip.
    EXPECT_EQ(runTask(trips.list()).size(), 1);
    const std::optional<Trip> replanned = tripById(*first.tripId);
    ASSERT_TRUE(replanned);
    EXPECT_EQ(replanned->days, again.days);
    EXPECT_EQ(replanned->days.size(), 4);

    // Adding a beach before 18+ is confirmed is refused with the service's own text.
    const QString refused = apiErrorText(wizard.addNaturistBeachToPlan(
        QStringLiteral("Δυτική ακτή"), QStringLiteral("Γιαλός"), *first.tripId));
    EXPECT_FALSE(refused.isEmpty());
    // A match with this generic text would mean the service's own refusal was lost on the way to
    // the caller.
    EXPECT_NE(refused, "Failed to add to plan");

    // After confirming, the same trip id is re-planned, so the answer now lists beaches for this
    // trip.
    runTask(catalog.confirmNaturistAge());
    const PlanResult adult =
        runTask(wizard.plan(QStringLiteral("lefkada"), 4, 2, QStringLiteral("car"),
                            QStringLiteral("summer"), QStringLiteral("full"), *first.tripId));
    ASSERT_FALSE(adult.naturistBeaches.isEmpty());
    const NaturistBeach beach = adult.naturistBeaches[0];
    // Regular stops may already name the beach's place, so the stops naming the beach are
    // counted before and after.
    const auto stopsNaming = [&](const QString& name) {
        const std::optional<Trip> trip = tripById(*first.tripId);
        // The count starts at -1 and becomes 0 only when the trip is found, so the `ASSERT_GE`
        // below stops the test if the trip vanished.
        int count = -1;
        if (trip) {
            count = 0;
            for (const PlanDay& day : trip->days)
                for (const PlanStop& stop : day.stops)
                    count += stop.label.contains(name) ? 1 : 0;
        }
        return count;
    };
    const int before = stopsNaming(beach.name);
    ASSERT_GE(before, 0);
    runTask(wizard.addNaturistBeachToPlan(beach.area, beach.name, *first.tripId));
    // The first add makes one more stop name the beach. A repeat leaves the count as it was: for
    // example, 1 becomes 2, then stays 2.
    EXPECT_EQ(stopsNaming(beach.name), before + 1);
    runTask(wizard.addNaturistBeachToPlan(beach.area, beach.name, *first.tripId));
    EXPECT_EQ(stopsNaming(beach.name), before + 1) << "adding the same beach again changes nothing";

    // An unknown beach is refused with the service's text, not the fallback.
    const QString unknown = apiErrorText(
        wizard.addNaturistBeachToPlan(beach.area, QStringLiteral("Δεν υπάρχει"), *first.tripId));
    EXPECT_FALSE(unknown.isEmpty());
    EXPECT_NE(unknown, "Failed to add to plan");
}

TEST_F(PlanningE2e, RefusedPlansCarryTheServicesGreekText) {
    // Zero days and 99 days are both refused, and the text must not mention HTTP, so a message
    // built from a status line would fail.
    for (int days : {0, 99}) {
        const QString text = apiErrorText(discardPlan(wizard.plan(
            QStringLiteral("lefkada"), days, 2, QStringLiteral("car"), QStringLiteral("summer"))));
        EXPECT_FALSE(text.isEmpty()) << days;
        EXPECT_FALSE(text.contains(QStringLiteral("HTTP"))) << text.toStdString();
    }
    // An unknown destination slug is refused the same way.
    const QString unknown = apiErrorText(discardPlan(wizard.plan(
        QStringLiteral("atlantis"), 3, 2, QStringLiteral("car"), QStringLiteral("summer"))));
    EXPECT_FALSE(unknown.isEmpty());
    EXPECT_FALSE(unknown.contains(QStringLiteral("HTTP"))) << unknown.toStdString();
}

TEST_F(PlanningE2e, FeedbackAndSuggestionAreAccepted) {
    // Feedback and suggestions are sent both with and without the optional e-mail, and each call
    // is expected to complete without throwing.
    runTask(catalog.sendFeedback(QStringLiteral("lefkada"), QString(),
                                 QStringLiteral("Το ωράριο του κάστρου άλλαξε."),
                                 QStringLiteral("info")));
    runTask(catalog.sendFeedback(QStringLiteral("lefkada"), QStringLiteral("eleni@example.gr"),
                                 QStringLiteral("Έχω φωτογραφία από το Πόρτο Κατσίκι."),
                                 QStringLiteral("photo")));
    runTask(catalog.suggestDestination(QStringLiteral("Κύθηρα"), QString(), QString()));
    runTask(catalog.suggestDestination(QStringLiteral("Κύθηρα"), QStringLiteral("eleni@example.gr"),
                                       QStringLiteral("Οι καταρράκτες της Φόνισσας.")));

    // The catalog's refusals reach the caller as they came.
    try {
        // This failure is caught as HttpFailure, not ApiException. `FAIL()` returns from the test
        // if no exception comes, and the attached response must exist and carry status 404.
        runTask(catalog.sendFeedback(QStringLiteral("atlantis"), QString(),
                                     QStringLiteral("Λάθος."), QStringLiteral("info")));
        FAIL() << "expected HttpFailure";
    } catch (const HttpFailure& failure) {
        ASSERT_TRUE(failure.response);
        EXPECT_EQ(failure.response->status, 404);
    }
}

} // namespace
