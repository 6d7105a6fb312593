#pragma once

#include <QNetworkCookieJar>

// A cookie jar kept on disk, session cookies included, so that a sign-in survives a restart.
// The file holds the session credential: it and its folder are readable by the owner only.
// Every change is written at once; expired cookies are dropped on load and on save.
class PersistentCookieJar : public QNetworkCookieJar {
    Q_OBJECT
public:
    // Creates the folder when missing; throws std::system_error when it cannot.
    explicit PersistentCookieJar(const QString& folder, QObject* parent = nullptr);

    // Every change made through the jar (Set-Cookie headers included) passes one of these.
    bool insertCookie(const QNetworkCookie& cookie) override;
    bool updateCookie(const QNetworkCookie& cookie) override;
    bool deleteCookie(const QNetworkCookie& cookie) override;

    // Forgets every cookie of every host, on disk too.
    void clear();

    QString filePath() const { return file_; }

private:
    void load();
    void save();

    QString file_;
};
