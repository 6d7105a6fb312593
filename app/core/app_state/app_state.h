#pragma once

#include "core/models/storage_status.h"
#include "core/models/trip.h"
#include "core/models/user.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class ApiClient;
class AuthService;
class TripsService;
class WizardService;
class DownloadService;
class TripCache;
class TripSyncService;
class PendingUploadsCache;
class PhotoUploadService;
class PublicCatalogService;
class StorageService;
class UserPhotosService;
class AlbumsService;
class LocalMediaStore;
class ConnectivityMonitor;

// The app-wide state: the services and stores, and what the screens show (the user, the
// trips, the storage status, ...). Screens read it and call its operations; every change
// ends in one `changed()` notification, and list fields are replaced, never edited in place.
class AppState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    QML_UNCREATABLE("made once at start")

    Q_PROPERTY(QVariant user READ userValue NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool loadingTrips READ loadingTrips NOTIFY changed)
    Q_PROPERTY(QString tripsError READ tripsErrorText NOTIFY changed)
    Q_PROPERTY(bool myPhotosDownloaded READ myPhotosDownloaded NOTIFY changed)

public:
    ~AppState() override;

    // Builds every service and store once, over the process-wide client and the platform's
    // connectivity monitor, and starts listening for the network to come back.
    static QCoro::Task<AppState*> create();
    // The same wiring over a given client, documents folder and monitor.
    static std::unique_ptr<AppState> build(ApiClient& client, const QString& documentsDir,
                                           ConnectivityMonitor& monitor);

    // The instance QML sees; set once before the interface is loaded.
    static void setQmlInstance(AppState* state);
    static AppState* create(class QQmlEngine*, class QJSEngine*);

    AuthService& authService() const { return *authService_; }
    TripsService& tripsService() const { return *tripsService_; }
    WizardService& wizardService() const { return *wizardService_; }
    DownloadService& downloadService() const { return *downloadService_; }
    TripCache& tripCache() const { return *tripCache_; }
    TripSyncService& tripSyncService() const { return *tripSyncService_; }
    PendingUploadsCache& pendingUploadsCache() const { return *pendingUploadsCache_; }
    PhotoUploadService& photoUploadService() const { return *photoUploadService_; }
    PublicCatalogService& publicCatalogService() const { return *publicCatalogService_; }
    StorageService& storageService() const { return *storageService_; }
    UserPhotosService& userPhotosService() const { return *userPhotosService_; }
    AlbumsService& albumsService() const { return *albumsService_; }
    LocalMediaStore& localMediaStore() const { return *localMediaStore_; }

    const std::optional<OrvUser>& user() const { return user_; }
    const QList<Trip>& trips() const { return trips_; }
    bool loadingTrips() const { return loadingTrips_; }
    const std::optional<QString>& tripsError() const { return tripsError_; }
    const std::optional<StorageStatus>& storage() const { return storage_; }
    bool myPhotosDownloaded() const { return myPhotosDownloaded_; }

    bool signedIn() const { return user_.has_value(); }
    QVariant userValue() const;
    QString tripsErrorText() const { return tripsError_.value_or(QString()); }

    // Asks the server who is signed in; any failure means signed out. Never throws.
    QCoro::Task<void> restoreSession();
    // Failures (ApiException with the server's text, or others) reach the caller unchanged.
    QCoro::Task<void> login(QString email, QString password);
    QCoro::Task<void> signup(QString email, QString password, QString displayName);
    QCoro::Task<void> logout();
    QCoro::Task<void> setDefaultMediaSync(QString value);
    // Never throws: an unreadable status becomes none.
    QCoro::Task<void> refreshStorage();

    // Subscribes to connectivity changes: each report with some connection starts a sync.
    void _listenForReconnect();

Q_SIGNALS:
    void changed();
    // A sync started by a returning network has finished (or failed); for tests and logs.
    void backgroundSyncFinished();

private:
    struct Wiring;
    explicit AppState(std::unique_ptr<Wiring> wiring);
    void notify() { Q_EMIT changed(); }
    QCoro::Task<void> syncInBackground();

    std::unique_ptr<Wiring> wiring_; // owns the objects below and the ones only they use

    AuthService* authService_;
    TripsService* tripsService_;
    WizardService* wizardService_;
    DownloadService* downloadService_;
    TripCache* tripCache_;
    TripSyncService* tripSyncService_;
    PendingUploadsCache* pendingUploadsCache_;
    PhotoUploadService* photoUploadService_;
    PublicCatalogService* publicCatalogService_;
    StorageService* storageService_;
    UserPhotosService* userPhotosService_;
    AlbumsService* albumsService_;
    LocalMediaStore* localMediaStore_;
    ConnectivityMonitor* connectivity_;

    std::optional<OrvUser> user_;
    QList<Trip> trips_;
    bool loadingTrips_ = false;
    std::optional<QString> tripsError_;
    std::optional<StorageStatus> storage_;
    bool myPhotosDownloaded_ = false;
};
