// voyalto-gallery OUTPUT_DIR [SHOT...]: renders every registered screen state (or the named
// ones) to PNG files in OUTPUT_DIR.

#include "gallery.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(VoyaltoPlugin)

int main(int argc, char** argv)
{
    // The XDG variables point every data, cache and config path into this directory, and they are
    // set before QGuiApplication is built. QTemporaryDir deletes the directory when `home` goes
    // out of scope at the end of main.
    QTemporaryDir home; // the gallery never touches the user's own files
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    // Software rendering is chosen before any window is created, since the graphics API cannot
    // change once a window exists.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Voyalto"));
    QCoreApplication::setApplicationName(QStringLiteral("voyalto-gallery"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Without an output directory the program exits with status 2 before any Gallery is built.
    if (argc < 2) {
        std::fprintf(stderr, "usage: voyalto-gallery OUTPUT_DIR [SHOT...]\n");
        return 2;
    }
    // Arguments after the output directory name the shots to render; an empty list means every
    // shot.
    const QStringList wanted = QCoreApplication::arguments().mid(2);
    Gallery gallery(QString::fromLocal8Bit(argv[1]));
    // Shots run in the order they were pushed into galleryShots(). popAll after each shot returns
    // to the root, so the next shot starts from there.
    for (const GalleryShot& shot : galleryShots()) {
        if (!wanted.isEmpty() && !wanted.contains(QString::fromUtf8(shot.name)))
            continue;
        // Set before render so shoot() names the file after it; a shot may change it partway
        // through.
        gallery.currentShot = QString::fromUtf8(shot.name);
        shot.render(gallery);
        gallery.popAll();
    }
    return 0;
}
