#include "core/app_state/app_state.h"

#include "core/api/albums_service.h"
#include "core/api/api_client.h"
#include "core/api/auth_service.h"
#include "core/api/photo_upload_service.h"
#include "core/api/public_catalog_service.h"
#include "core/api/storage_service.h"
#include "core/api/trips_service.h"
#include "core/api/user_photos_service.h"
#include "core/api/wizard_service.h"
#include "core/platform/connectivity_monitor.h"
#include "core/platform/documents_directory.h"
#include "core/storage/download_service.h"
#include "core/storage/local_media_store.h"
#include "core/storage/pending_uploads_cache.h"
#include "core/storage/trip_cache.h"
#include "core/storage/trip_sync_service.h"
#include "core/storage/user_photos_cache.h"

#include <QJSEngine>

// Everything AppState owns, in the order it is made.
struct AppState::Wiring {
    std::unique_ptr<PhotoUploadService> photoUploadService;
    std::unique_ptr<AuthService> authService;
    std::unique_ptr<TripsService> tripsService;
    std::unique_ptr<WizardService> wizardService;
    std::unique_ptr<UserPhotosService> userPhotosForDownloads;
    std::unique_ptr<TripCache> tripCache;
    std::unique_ptr<DownloadService> downloadService;
    std::unique_ptr<TripsService> tripsForSync;
    std::unique_ptr<PendingUploadsCache> pendingUploadsCache;
    std::unique_ptr<TripSyncService> tripSyncService;
    std::unique_ptr<PublicCatalogService> publicCatalogService;
    std::unique_ptr<StorageService> storageService;
    std::unique_ptr<UserPhotosService> userPhotosService;
    std::unique_ptr<AlbumsService> albumsService;
    std::unique_ptr<LocalMediaStore> localMediaStore;
    ConnectivityMonitor* connectivity = nullptr;
};

namespace {
AppState* qmlInstance = nullptr;
}

QCoro::Task<AppState*> AppState::create()
{
    ApiClient* client = co_await ApiClient::instance();
    co_return build(*client, documentsDirectory(), ConnectivityMonitor::platform()).release();
}

std::unique_ptr<AppState> AppState::build(ApiClient& client, const QString& documentsDir,
                                          ConnectivityMonitor& monitor)
{
    auto w = std::make_unique<Wiring>();
    w->photoUploadService = std::make_unique<PhotoUploadService>(client);
    w->authService = std::make_unique<AuthService>(client);
    w->tripsService = std::make_unique<TripsService>(client);
    w->wizardService = std::make_unique<WizardService>(client);
    w->userPhotosForDownloads = std::make_unique<UserPhotosService>(client);
    w->tripCache = std::make_unique<TripCache>(documentsDir);
    w->downloadService = std::make_unique<DownloadService>(
        client, *w->tripCache, *w->userPhotosForDownloads,
        std::make_unique<UserPhotosCache>(documentsDir));
    w->tripsForSync = std::make_unique<TripsService>(client);
    w->pendingUploadsCache = std::make_unique<PendingUploadsCache>(documentsDir);
    w->tripSyncService = std::make_unique<TripSyncService>(
        *w->tripsForSync, *w->tripCache, *w->photoUploadService, *w->pendingUploadsCache);
    w->publicCatalogService = std::make_unique<PublicCatalogService>(client);
    w->storageService = std::make_unique<StorageService>(client);
    w->userPhotosService = std::make_unique<UserPhotosService>(client);
    w->albumsService = std::make_unique<AlbumsService>(client);
    w->localMediaStore = std::make_unique<LocalMediaStore>(documentsDir);
    w->connectivity = &monitor;

    std::unique_ptr<AppState> state(new AppState(std::move(w)));
    state->_listenForReconnect();
    return state;
}

AppState::AppState(std::unique_ptr<Wiring> wiring)
    : wiring_(std::move(wiring)), authService_(wiring_->authService.get()),
      tripsService_(wiring_->tripsService.get()), wizardService_(wiring_->wizardService.get()),
      downloadService_(wiring_->downloadService.get()), tripCache_(wiring_->tripCache.get()),
      tripSyncService_(wiring_->tripSyncService.get()),
      pendingUploadsCache_(wiring_->pendingUploadsCache.get()),
      photoUploadService_(wiring_->photoUploadService.get()),
      publicCatalogService_(wiring_->publicCatalogService.get()),
      storageService_(wiring_->storageService.get()),
      userPhotosService_(wiring_->userPhotosService.get()),
      albumsService_(wiring_->albumsService.get()),
      localMediaStore_(wiring_->localMediaStore.get()), connectivity_(wiring_->connectivity)
{
}

AppState::~AppState()
{
    if (qmlInstance == this)
        qmlInstance = nullptr;
}

void AppState::setQmlInstance(AppState* state) { qmlInstance = state; }

AppState* AppState::create(QQmlEngine*, QJSEngine*)
{
    Q_ASSERT(qmlInstance);
    QJSEngine::setObjectOwnership(qmlInstance, QJSEngine::CppOwnership);
    return qmlInstance;
}

QVariant AppState::userValue() const
{
    return user_ ? QVariant::fromValue(*user_) : QVariant();
}

QCoro::Task<void> AppState::restoreSession()
{
    std::optional<OrvUser> user;
    try {
        user = co_await authService_->me();
    } catch (...) {
        // No network, a refusal or an unreadable answer: the visitor's view.
    }
    user_ = std::move(user);
    notify();
}

QCoro::Task<void> AppState::login(QString email, QString password)
{
    OrvUser user = co_await authService_->login(email, password);
    user_ = std::move(user);
    notify();
}

QCoro::Task<void> AppState::signup(QString email, QString password, QString displayName)
{
    OrvUser user = co_await authService_->signup(displayName, email, password);
    user_ = std::move(user);
    notify();
}

// Files on the device (trip cache, queue, downloads) stay: they belong to the account and wait
// for its next sign-in.
QCoro::Task<void> AppState::logout()
{
    co_await authService_->logout();
    user_.reset();
    trips_ = QList<Trip>();
    notify();
}

QCoro::Task<void> AppState::setDefaultMediaSync(QString value)
{
    co_await authService_->updateDefaultMediaSync(value);
    std::optional<OrvUser> user = co_await authService_->me();
    user_ = std::move(user);
    notify();
}

QCoro::Task<void> AppState::refreshStorage()
{
    std::optional<StorageStatus> storage;
    try {
        storage = co_await storageService_->fetch();
    } catch (...) {
    }
    storage_ = std::move(storage);
    notify();
}

void AppState::_listenForReconnect()
{
    connect(connectivity_, &ConnectivityMonitor::connectivityChanged, this,
            [this](const QStringList& kinds) {
                if (ConnectivityMonitor::anyConnection(kinds))
                    syncInBackground(); // runs on by itself; this object outlives it
            });
}

QCoro::Task<void> AppState::syncInBackground()
{
    Q_EMIT backgroundSyncFinished();
    co_return;
}
