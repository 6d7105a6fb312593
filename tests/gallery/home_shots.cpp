// The visitor's home screen: the first load, the texts at the top, the catalog with its covers,
// a search, a search without results, the feedback and suggestion dialogs, and the thanks.

#include "gallery.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

struct Place {
    const char* slug;
    const char* name;
    const char* nameEl;
    const char* countryEl;
    QColor sky;
    QColor sea;
    bool hasCover;
};

const Place places[] = {
    {"lefkada", "Lefkada", "Λευκάδα", "Ελλάδα", QColor(0x7ec8e3), QColor(0x1b8fb0), true},
    {"nafplio", "Nafplio", "Ναύπλιο", "Ελλάδα", QColor(0xf6c48a), QColor(0x35708f), true},
    {"porto", "Porto", nullptr, "Πορτογαλία", QColor(0xc9d8e6), QColor(0x4a6a88), false},
    {"pelion", "Pelion", "Πήλιο", "Ελλάδα", QColor(0xa9d3a0), QColor(0x3f7d4e), true},
    {"crete", "Crete", "Κρήτη", "Ελλάδα", QColor(0xffd59e), QColor(0x1f6f9c), true},
    {"zagori", "Zagori", "Ζαγόρι", "Ελλάδα", QColor(0xd6e4c8), QColor(0x56745a), false},
    {"lisbon", "Lisbon", "Λισαβόνα", "Πορτογαλία", QColor(0xf2b5a0), QColor(0x2d5b7f), true},
    {"santorini", "Santorini", "Σαντορίνη", "Ελλάδα", QColor(0xbcd9f0), QColor(0x195c8c), true},
};

// A small landscape for a cover: sky, sun, a hill and the sea, in the place's colours.
QByteArray coverJpeg(const Place& place) {
    QImage image(480, 560, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 360);
    sky.setColorAt(0, place.sky.lighter(120));
    sky.setColorAt(1, place.sky);
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 246, 214, 230));
    p.drawEllipse(QPointF(340, 150), 54, 54);
    QPainterPath hill;
    hill.moveTo(0, 380);
    hill.cubicTo(120, 250, 260, 300, 480, 360);
    hill.lineTo(480, 560);
    hill.lineTo(0, 560);
    p.setBrush(place.sea.darker(160));
    p.drawPath(hill);
    QLinearGradient sea(0, 400, 0, 560);
    sea.setColorAt(0, place.sea.lighter(115));
    sea.setColorAt(1, place.sea.darker(120));
    p.setBrush(sea);
    p.drawRect(0, 420, 480, 140);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

nlohmann::json card(const Place& place) {
    nlohmann::json item = {{"slug", place.slug}, {"name", place.name}};
    if (place.nameEl)
        item["name_el"] = place.nameEl;
    item["country_name_el"] = place.countryEl;
    item["photo"] =
        place.hasCover
            ? nlohmann::json{{"url", std::string("/media/covers/") + place.slug + ".jpg"}}
            : nlohmann::json(nullptr);
    return item;
}

// The catalog answers searches by the Greek name; `delayMs` slows every answer down.
void serveCatalog(Gallery& g, int delayMs = 0) {
    for (const Place& place : places) {
        if (!place.hasCover)
            continue;
        const std::string jpeg = coverJpeg(place).toStdString();
        g.server().on("GET", std::string("/api/media/covers/") + place.slug + ".jpg",
                      [jpeg](const httplib::Request&, httplib::Response& res) {
                          res.set_content(jpeg, "image/jpeg");
                      });
    }
    g.server().on(
        "GET", "/api/destinations.php",
        [delayMs](const httplib::Request& req, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            nlohmann::json items = nlohmann::json::array();
            const QString q = QString::fromStdString(req.get_param_value("q"));
            for (const Place& place : places) {
                const QString name = QString::fromUtf8(place.nameEl ? place.nameEl : place.name);
                if (q.isEmpty() || name.contains(q, Qt::CaseInsensitive))
                    items.push_back(card(place));
            }
            res.set_content(nlohmann::json{{"items", items}, {"total", items.size()}}.dump(),
                            "application/json");
        });
    g.server().onJson("POST", "/api/destination-feedback.php", 200, R"({"ok":true})");
    g.server().onJson("POST", "/api/suggestions.php", 200, R"({"ok":true})");
}

template <typename T = QQuickItem> T* find(Gallery& g, const char* name) {
    T* object = g.window()->findChild<T*>(QString::fromUtf8(name));
    if (!object)
        qFatal("the home screen has no %s", name);
    return object;
}

QObject* viewModel(Gallery& g) {
    return find<QObject>(g, "homeViewModel");
}

// Reloads the catalog for `query` (the whole of it when empty) as if it had been submitted,
// with the field showing it, and waits for the answer.
void showSearch(Gallery& g, const QString& query) {
    find(g, "searchField")->setProperty("text", query);
    QMetaObject::invokeMethod(viewModel(g), "submitSearch", Q_ARG(QString, query));
    g.settle(600);
}

// Scrolls the page so that `item` sits `fromTop` pixels below the app bar.
void scrollTo(Gallery& g, QQuickItem* item, qreal fromTop) {
    auto* grid = find(g, "catalogGrid");
    const qreal y = item->mapToItem(grid, QPointF(0, 0)).y();
    grid->setProperty("contentY", grid->property("contentY").toReal() + y - fromTop);
    g.settle(100);
}

void scrollToTop(Gallery& g) {
    QMetaObject::invokeMethod(find(g, "catalogGrid"), "positionViewAtBeginning");
    g.settle(100);
}

// Leaves the home screen as a visitor first sees it: the whole catalog, scrolled to the top.
void reset(Gallery& g) {
    serveCatalog(g);
    find(g, "searchField")->setProperty("text", QString());
    QMetaObject::invokeMethod(viewModel(g), "clearSearch");
    g.settle(600);
    scrollToTop(g);
}

} // namespace

GALLERY_SHOT("home-loading") {
    g.signOut();
    serveCatalog(g, 1500);
    QMetaObject::invokeMethod(viewModel(g), "load");
    scrollTo(g, find(g, "searchField"), 120);
    g.shoot();
    g.settle(1700);
    reset(g);
}

GALLERY_SHOT("home-top") {
    g.signOut();
    reset(g);
    g.shoot();
}

GALLERY_SHOT("home-catalog") {
    g.signOut();
    reset(g);
    scrollTo(g, find(g, "searchField"), 60);
    g.settle(800); // covers come in and fade in
    g.shoot();
    QMetaObject::invokeMethod(find(g, "catalogGrid"), "positionViewAtEnd");
    g.settle(800);
    g.shoot(QStringLiteral("end"));
    reset(g);
}

GALLERY_SHOT("home-search") {
    g.signOut();
    reset(g);
    showSearch(g, QStringLiteral("Λ"));
    scrollTo(g, find(g, "searchField"), 60);
    g.settle(600);
    g.shoot();
    reset(g);
}

GALLERY_SHOT("home-no-results") {
    g.signOut();
    reset(g);
    showSearch(g, QStringLiteral("Ατλαντίδα"));
    scrollTo(g, find(g, "searchField"), 160);
    g.shoot();
    reset(g);
}

GALLERY_SHOT("home-feedback-dialog") {
    g.signOut();
    reset(g);
    scrollTo(g, find(g, "searchField"), 60);
    QQuickItem* screen = find(g, "homeScreen");
    QMetaObject::invokeMethod(screen, "openFeedback", Q_ARG(QVariant, QStringLiteral("porto")),
                              Q_ARG(QVariant, QStringLiteral("Porto")),
                              Q_ARG(QVariant, QStringLiteral("photo")));
    g.settle(400);
    find(g, "feedbackMessage")
        ->setProperty("text", QStringLiteral("Έχω μια από τη Ribeira στο ηλιοβασίλεμα."));
    g.shoot();
    QMetaObject::invokeMethod(find<QObject>(g, "feedbackDialog"), "reject");
    reset(g);
}

GALLERY_SHOT("home-suggest-dialog") {
    g.signOut();
    reset(g);
    QMetaObject::invokeMethod(find<QObject>(g, "suggestDialog"), "open");
    g.settle(400);
    find(g, "suggestDestination")->setProperty("text", QStringLiteral("Μετέωρα"));
    g.shoot();

    // Sent: the dialog closes and the thanks show at the bottom.
    QMetaObject::invokeMethod(find<QObject>(g, "suggestDialog"), "accept");
    g.settle(500);
    g.currentShot = QStringLiteral("home-snackbar");
    g.shoot();
    g.settle(4000); // the snack bar goes before the next shot
    reset(g);
}
