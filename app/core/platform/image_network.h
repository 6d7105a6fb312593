#pragma once

#include <QQmlNetworkAccessManagerFactory>

// The network access of image views: a persistent disk cache (photos are not downloaded again
// after a restart) and no cookies at all, so the session never goes out with an image request.
class ImageNetworkFactory : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager* create(QObject* parent) override;
};
