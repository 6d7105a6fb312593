/*
 * Loads the app's real root QML window over a given AppState, so tests can drive it through the
 * root's own functions and named children.
 */
#include "qml_root.h"

#include "core/app_state/app_state.h"

#include <QUrl>

QmlRoot::QmlRoot(AppState* state) {
    // The software renderer is chosen before any window is created, so the tests need no GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    AppState::setQmlInstance(state);
    engine_.addImportPath(QStringLiteral("qrc:/"));
    engine_.load(QUrl(QStringLiteral("qrc:/Voyalto/ui/VoyaltoApp.qml")));
    // root_ stays null if loading fails, so find() and push() callers must check it.
    if (!engine_.rootObjects().isEmpty())
        root_ = engine_.rootObjects().first();
}

QmlRoot::~QmlRoot() {
    // Undoes the constructor's registration of the state with QML.
    AppState::setQmlInstance(nullptr);
}

QQuickItem* QmlRoot::push(const QString& qmlPath, const QVariantMap& properties) {
    QVariant item;
    QMetaObject::invokeMethod(root_, "pushScreen", Q_RETURN_ARG(QVariant, item),
                              Q_ARG(QVariant, QUrl(QStringLiteral("qrc:/Voyalto/") + qmlPath)),
                              Q_ARG(QVariant, properties));
    return item.value<QQuickItem*>();
}

QString QmlRoot::shownScreen() const {
    auto* view = find(QStringLiteral("rootView"));
    auto* item = view ? view->property("item").value<QObject*>() : nullptr;
    return item ? item->objectName() : QString();
}
