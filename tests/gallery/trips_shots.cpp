// The trips list: the first load, no trips, a full list with a downloaded trip, the cached trips
// without a network, and the overflow menu.

#include "core/storage/trip_cache.h"
#include "gallery.h"

#include <chrono>
#include <thread>

namespace {

const char* const galleryTrips = R"({"trips":[
    {"id":"g1","title":"Καλοκαίρι στη Λευκάδα","destination_name":"Lefkada","destination_name_el":"Λευκάδα"},
    {"id":"g2","title":"Σαββατοκύριακο στο Πόρτο","destination_name":"Porto"},
    {"id":"g3","title":"Χριστούγεννα στο Πήλιο","destination_name":"Pelion","destination_name_el":"Πήλιο"},
    {"id":"g4","title":"Ναύπλιο με τα παιδιά","destination_name":"Nafplio","destination_name_el":"Ναύπλιο"},
    {"id":"g5","title":"Road trip στην Κρήτη, από τα Χανιά ως τη Σητεία","destination_name":"Crete","destination_name_el":"Κρήτη"}]})";

const char* const noTrips = R"({"trips":[]})";

// Signs in with `trips` on the server and keeps the trips on the device, `downloaded` marked as
// downloaded for offline use.
void signInWithTrips(Gallery& g, const char* trips, const QString& downloaded = {}) {
    g.server().onJson("GET", "/api/trips.php", 200, trips);
    g.signIn();
    for (Trip trip : g.state().trips()) {
        if (trip.id == downloaded)
            trip.downloadedAt = LocalDateTime::now();
        g.state().tripCache().save(trip);
    }
    runTask(g.state().loadTrips());
}

void signOutAndForget(Gallery& g) {
    for (const Trip& trip : g.state().tripCache().all())
        g.state().tripCache().remove(trip.id);
    g.server().onJson("GET", "/api/trips.php", 200, noTrips);
    g.signOut();
}

} // namespace

GALLERY_SHOT("trips-loading") {
    g.server().on("GET", "/api/trips.php", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        res.set_content(noTrips, "application/json");
    });
    // Signed in, with the screen's own first load still on its way.
    g.server().onJson("GET", "/api/auth/me.php", 200,
                      R"({"user":{"id":"u1","email":"maria@example.gr","display_name":"Μαρία"}})");
    runTask(g.state().login(QStringLiteral("maria@example.gr"), QStringLiteral("12345678")));
    g.shoot();
    g.settle(1800); // let the slow load end before the next shot
    signOutAndForget(g);
}

GALLERY_SHOT("trips-empty") {
    signInWithTrips(g, noTrips);
    g.shoot();
    signOutAndForget(g);
}

GALLERY_SHOT("trips-filled") {
    signInWithTrips(g, galleryTrips, QStringLiteral("g1"));
    g.shoot();
    signOutAndForget(g);
}

GALLERY_SHOT("trips-offline") {
    signInWithTrips(g, galleryTrips, QStringLiteral("g1"));
    g.server().onJson("GET", "/api/trips.php", 503, R"({"error":"unavailable"})");
    runTask(g.state().loadTrips());
    g.shoot();
    signOutAndForget(g);
}

GALLERY_SHOT("trips-menu") {
    signInWithTrips(g, galleryTrips, QStringLiteral("g1"));
    QObject* menu = g.window()->findChild<QObject*>(QStringLiteral("overflowMenu"));
    if (!menu)
        qFatal("the trips list has no overflow menu");
    QMetaObject::invokeMethod(menu, "open");
    g.shoot();
    QMetaObject::invokeMethod(menu, "close");
    signOutAndForget(g);
}
