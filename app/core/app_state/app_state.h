#pragma once

#include "core/models/storage_status.h"
#include "core/models/trip.h"
#include "core/models/user.h"
#include "core/storage/pending_upload.h"
#include "core/storage/trip_sync_service.h"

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
class AccountFiles;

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
    const QList<PendingUpload>& blockedUploads() const { return blockedUploads_; }
    bool myPhotosDownloaded() const { return myPhotosDownloaded_; }

    // The address an image view loads: a server path joined to the API base URL, an absolute
    // URL as it is.
    Q_INVOKABLE QString mediaUrl(const QString& url) const;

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

    // The server's trips merged with the cached copies (local notes win while dirty); the
    // cached trips alone, with tripsError "offline", when the server cannot be reached.
    QCoro::Task<void> loadTrips();
    // Pushes dirty notes and queued photos, then refreshes what they change. One run at a
    // time: a call while a run is under way waits for it and returns its summary. Nothing is
    // sent while nobody is signed in.
    QCoro::Task<SyncSummary> syncNow();
    QCoro::Task<void> refreshBlockedUploads();
    QCoro::Task<SyncSummary> retryBlockedUploads();
    QCoro::Task<void> discardBlockedUploads();
    QCoro::Task<void> refreshMyPhotosDownloadStatus();

    // Sends the photo or video, or keeps it on the device when `sync` is false. A photo that
    // cannot be sent is queued (blocked at once when the server refused it for good) and the
    // caller is not told; a video that cannot be sent fails.
    QCoro::Task<void> addTripPhoto(QString tripId, QString file, std::optional<QString> caption,
                                   bool isVideo, bool sync, QString takenAt);
    QCoro::Task<void> deleteTripPhoto(QString tripId, QString photoId);
    QCoro::Task<void> setTripPhotoGroupLabel(QString tripId, QString photoId,
                                             std::optional<QString> label);
    // Saves the notes on the device (dirty), then sends them; a failure to send is silent.
    QCoro::Task<void> updateNotesLocally(QString tripId, QString notes);
    QCoro::Task<void> downloadTripForOffline(Trip trip);
    // Notes still waiting to be sent are pushed first; when they cannot be, the trip's file
    // stays (no longer marked downloaded) and only its photos go.
    QCoro::Task<void> removeTripDownload(QString tripId);
    QCoro::Task<void> downloadMyPhotos();
    QCoro::Task<void> removeMyPhotosDownload();

    // Subscribes to connectivity changes: each report with some connection starts a sync.
    void _listenForReconnect();

Q_SIGNALS:
    void changed();
    // A sync started by a returning network has finished (or failed).
    void backgroundSyncFinished();
    // The running sync has finished; calls that waited for it take its outcome.
    void syncRunFinished();

private:
    struct Wiring;
    explicit AppState(std::unique_ptr<Wiring> wiring);
    void notify() { Q_EMIT changed(); }
    QCoro::Task<void> syncInBackground();
    QCoro::Task<SyncSummary> runSync();
    void setUser(std::optional<OrvUser> user);
    const Trip& findTrip(const QString& tripId) const;
    // Saves the changed trip to the cache, then puts it into `trips`, then notifies.
    void updateTrip(const Trip& changed);
    void _appendPhotoToTrip(const QString& tripId, const TripPhoto& photo);
    void _replaceTripPhotos(const QString& tripId, const QList<TripPhoto>& photos);

    struct SyncRun {
        bool finished = false;
        SyncSummary summary;
        std::exception_ptr error;
    };
    std::shared_ptr<SyncRun> runningSync_;

    std::unique_ptr<Wiring> wiring_; // owns the objects below and the ones only they use
    QString apiBaseUrl_;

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
    AccountFiles* accountFiles_;

    std::optional<OrvUser> user_;
    QList<Trip> trips_;
    bool loadingTrips_ = false;
    std::optional<QString> tripsError_;
    std::optional<StorageStatus> storage_;
    QList<PendingUpload> blockedUploads_;
    bool myPhotosDownloaded_ = false;
};
