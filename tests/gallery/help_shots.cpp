// The sharing guide, the About dialog and its licences page.

#include "gallery.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace {

// The About dialog as a screen holds it, over whatever the window shows.
std::unique_ptr<QObject> openAboutDialog(Gallery& g) {
    QQmlEngine* engine = qmlEngine(g.window());
    QQmlComponent component(engine);
    component.setData("import Voyalto\nAboutDialog {}", QUrl());
    std::unique_ptr<QObject> about(component.beginCreate(engine->rootContext()));
    if (!about)
        qFatal("the About dialog did not load: %s", qPrintable(component.errorString()));
    qobject_cast<QQuickItem*>(about.get())->setParentItem(g.window()->contentItem());
    component.completeCreate();
    QMetaObject::invokeMethod(about.get(), "open");
    return about;
}

} // namespace

GALLERY_SHOT("sharing-guide") {
    g.signIn();
    g.push(QStringLiteral("features/help/SharingGuideScreen.qml"));
    g.shoot();
    g.signOut();
}

GALLERY_SHOT("about-dialog") {
    g.signOut();
    auto about = openAboutDialog(g);
    g.shoot();
}

GALLERY_SHOT("licenses-page") {
    g.signOut();
    auto about = openAboutDialog(g);
    g.settle(300);
    if (QObject* button = about->findChild<QObject*>(QStringLiteral("viewLicensesButton")))
        QMetaObject::invokeMethod(button, "clicked");
    g.shoot();
}
