/*
 * Wires the app's services and stores and holds the state the screens show. build makes every
 * service over one ApiClient and documents folder into a Wiring that the AppState owns, and the
 * AppState keeps raw pointers into it; create first awaits the process-wide client. Each operation
 * awaits a service, then replaces the matching field and calls notify, so screens refresh on
 * changed(). Trips come from the server merged with TripCache copies. Dirty notes and queued
 * photos go out through syncNow, which joins concurrent calls into one run, and each connectivity
 * report with a connection starts such a run in the background.
 */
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
#include "core/storage/account_files.h"
#include "core/storage/download_service.h"
#include "core/storage/file_names.h"
#include "core/storage/local_media_store.h"
#include "core/storage/pending_uploads_cache.h"
#include "core/storage/trip_cache.h"
#include "core/storage/trip_sync_service.h"
#include "core/storage/user_photos_cache.h"

#include <QCoro/QCoroSignal>
#include <QJSEngine>
#include <QUuid>
#include <stdexcept>

// Everything AppState owns, in the order it is made.
struct AppState::Wiring {
    std::unique_ptr<PhotoUploadService> photoUploadService;
    std::unique_ptr<AuthService> authService;
    std::unique_ptr<TripsService> tripsService;
    std::unique_ptr<WizardService> wizardService;
    // A second UserPhotosService, handed only to DownloadService; the screens get
    // userPhotosService.
    std::unique_ptr<UserPhotosService> userPhotosForDownloads;
    std::unique_ptr<TripCache> tripCache;
    std::unique_ptr<DownloadService> downloadService;
    // A TripsService of its own for TripSyncService, apart from the one the screens use.
    std::unique_ptr<TripsService> tripsForSync;
    std::unique_ptr<PendingUploadsCache> pendingUploadsCache;
    std::unique_ptr<TripSyncService> tripSyncService;
    std::unique_ptr<PublicCatalogService> publicCatalogService;
    std::unique_ptr<StorageService> storageService;
    std::unique_ptr<UserPhotosService> userPhotosService;
    std::unique_ptr<AlbumsService> albumsService;
    std::unique_ptr<LocalMediaStore> localMediaStore;
    // Borrowed, not owned: the monitor passed to build must outlive the AppState.
    ConnectivityMonitor* connectivity = nullptr;
    std::unique_ptr<AccountFiles> accountFiles;
};

namespace {
// The object QML's singleton factory returns. The destructor clears it only when it still points
// at the object being destroyed.
AppState* qmlInstance = nullptr;
}

QCoro::Task<AppState*> AppState::create()
{
    ApiClient* client = co_await ApiClient::instance();
    // release hands the AppState to the caller as a raw pointer; nothing here deletes it.
    co_return build(*client, documentsDirectory(), ConnectivityMonitor::platform()).release();
}

std::unique_ptr<AppState> AppState::build(ApiClient& client, const QString& documentsDir,
                                          ConnectivityMonitor& monitor)
{
    // Every store a service borrows by reference is made before that service. The Wiring declares
    // its fields in the same order, so its unique_ptrs destroy the dependents before what they
    // borrow.
    auto w = std::make_unique<Wiring>();
    w->photoUploadService = std::make_unique<PhotoUploadService>(client);
    w->authService = std::make_unique<AuthService>(client);
    w->tripsService = std::make_unique<TripsService>(client);
    w->wizardService = std::make_unique<WizardService>(client);
    w->userPhotosForDownloads = std::make_unique<UserPhotosService>(client);
    w->tripCache = std::make_unique<TripCache>(documentsDir);
    // DownloadService is handed its own UserPhotosCache and takes ownership of it through the
    // moved unique_ptr.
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
    w->accountFiles = std::make_unique<AccountFiles>(documentsDir);

    // new rather than make_unique, because the constructor is private.
    std::unique_ptr<AppState> state(new AppState(std::move(w)));
    // mediaUrl joins server paths to this copy, taken once at build time.
    state->apiBaseUrl_ = client.baseUrl();
    // Listening starts last, after every pointer the lambda reaches through this is set.
    state->_listenForReconnect();
    return state;
}

// Caches one raw pointer per service so accessors skip the Wiring. They stay valid as long as
// wiring_, which lives as long as this object.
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
      localMediaStore_(wiring_->localMediaStore.get()), connectivity_(wiring_->connectivity),
      accountFiles_(wiring_->accountFiles.get())
{
}

AppState::~AppState()
{
    // Destroying an AppState that is not the registered one leaves the registration in place.
    if (qmlInstance == this)
        qmlInstance = nullptr;
}

void AppState::setQmlInstance(AppState* state) { qmlInstance = state; }

AppState* AppState::create(QQmlEngine*, QJSEngine*)
{
    // Called by QML for the singleton, so setQmlInstance must have run first. CppOwnership stops
    // the JS engine from deleting an object it did not create.
    Q_ASSERT(qmlInstance);
    QJSEngine::setObjectOwnership(qmlInstance, QJSEngine::CppOwnership);
    return qmlInstance;
}

QString AppState::mediaUrl(const QString& url) const
{
    // Empty stays empty, and a value starting with "http:" or "https:" is returned unchanged. A
    // path such as "/media/1.jpg" is appended to apiBaseUrl_ as it is: no slash is added or
    // removed, so the base and the path must agree on the separator.
    if (url.isEmpty() || url.startsWith(QLatin1String("http:")) ||
        url.startsWith(QLatin1String("https:")))
        return url;
    return apiBaseUrl_ + url;
}

QVariant AppState::userValue() const
{
    // With no user, QML receives an empty QVariant.
    return user_ ? QVariant::fromValue(*user_) : QVariant();
}

// Signing in hands the device's files to that account (see AccountFiles) before anything can
// read them.
void AppState::setUser(std::optional<OrvUser> user)
{
    // A null user leaves the account files where they are.
    if (user)
        accountFiles_->switchTo(user->id);
    user_ = std::move(user);
}

QCoro::Task<void> AppState::restoreSession()
{
    std::optional<OrvUser> user;
    try {
        // me() may yield no user, and setUser then clears user_. setUser is inside the try, so a
        // failure in switchTo also ends in the visitor's view.
        user = co_await authService_->me();
        setUser(user);
    } catch (...) {
        // No network, a refusal or an unreadable answer: the visitor's view.
        user_.reset();
    }
    // Runs on both paths, so screens hear the outcome even after a failure.
    notify();
}

QCoro::Task<void> AppState::login(QString email, QString password)
{
    // A failed login throws before setUser, so the previous user_ stays and no notification is
    // sent.
    OrvUser user = co_await authService_->login(email, password);
    setUser(std::move(user));
    notify();
}

QCoro::Task<void> AppState::signup(QString email, QString password, QString displayName)
{
    // The service takes displayName first, unlike this method's order.
    OrvUser user = co_await authService_->signup(displayName, email, password);
    setUser(std::move(user));
    notify();
}

// Files on the device (trip cache, queue, downloads) stay: they belong to the account and wait
// for its next sign-in.
QCoro::Task<void> AppState::logout()
{
    // If the server logout throws, nothing is cleared and the user stays signed in here.
    co_await authService_->logout();
    user_.reset();
    trips_ = QList<Trip>();
    notify();
}

QCoro::Task<void> AppState::setDefaultMediaSync(QString value)
{
    // The user is read back from the server rather than edited here, so user_ shows what the
    // server stored.
    co_await authService_->updateDefaultMediaSync(value);
    std::optional<OrvUser> user = co_await authService_->me();
    setUser(std::move(user));
    notify();
}

QCoro::Task<void> AppState::refreshStorage()
{
    std::optional<StorageStatus> storage;
    try {
        storage = co_await storageService_->fetch();
    } catch (...) {
    }
    // Assigned on both paths: a failed fetch replaces an earlier status with none.
    storage_ = std::move(storage);
    notify();
}

QCoro::Task<void> AppState::loadTrips()
{
    // The flag and the cleared error go out before the fetch, so screens can show progress while
    // it runs.
    loadingTrips_ = true;
    tripsError_.reset();
    notify();

    std::optional<QList<Trip>> merged;
    try {
        const QList<Trip> serverTrips = co_await tripsService_->list();
        QList<Trip> list;
        // trip is taken by value so it can be edited before being moved into list.
        for (Trip trip : serverTrips) {
            // Cached values win for dirty, localUpdatedAt and downloadedAt. Cached notes win only
            // when the copy is dirty and has notes. Example: server notes "A" with a dirty cached
            // "B" shows "B"; with a clean cached "B" it shows "A".
            if (const std::optional<Trip> cached = tripCache_->get(trip.id)) {
                trip.dirty = cached->dirty;
                if (cached->dirty && cached->notes)
                    trip.notes = cached->notes;
                trip.localUpdatedAt = cached->localUpdatedAt;
                trip.downloadedAt = cached->downloadedAt;
            }
            list.append(std::move(trip));
        }
        merged = std::move(list);
    } catch (...) {
    }
    // merged stays empty when the fetch or the merge throws, including a failed cache read, and
    // the offline path takes over.
    if (merged) {
        trips_ = std::move(*merged);
    } else {
        try {
            // The whole cache is shown. all() may throw on an unreadable file, which leaves an
            // empty list.
            trips_ = tripCache_->all();
        } catch (...) {
            trips_ = QList<Trip>(); // an unreadable trip file: nothing to show offline
        }
        // The error is the fixed word "offline", whatever the failure was.
        tripsError_ = QStringLiteral("offline");
    }
    loadingTrips_ = false;
    notify();
}

QCoro::Task<SyncSummary> AppState::syncNow()
{
    // Copying the shared_ptr keeps the run alive after the first caller resets runningSync_.
    if (std::shared_ptr<SyncRun> run = runningSync_) {
        // finished is checked again after each signal, so a waiter returns only once this run has
        // set it.
        while (!run->finished)
            co_await qCoro(this, &AppState::syncRunFinished);
        if (run->error)
            std::rethrow_exception(run->error);
        co_return run->summary;
    }
    // Marked as running before the first await, so a call that arrives while runSync is suspended
    // joins this run instead of starting another.
    auto run = std::make_shared<SyncRun>();
    runningSync_ = run;
    try {
        run->summary = co_await runSync();
    } catch (...) {
        // The error is stored rather than rethrown here, so finished, the reset and the signal
        // also happen on failure; without them, waiters would never wake.
        run->error = std::current_exception();
    }
    // finished is set and runningSync_ cleared before the signal, so a woken waiter sees its run
    // finished and any new call starts a fresh run.
    run->finished = true;
    runningSync_.reset();
    Q_EMIT syncRunFinished();
    if (run->error)
        std::rethrow_exception(run->error);
    co_return run->summary;
}

// Without a session every upload would be refused and wrongly set aside as refused for good.
QCoro::Task<SyncSummary> AppState::runSync()
{
    // An empty summary: nothing is sent and the blocked list is not refreshed.
    if (!user_)
        co_return SyncSummary{};
    const SyncSummary summary = co_await tripSyncService_->syncAll();
    // Trips are reloaded only when notes or photos went through, and storage only when photos went
    // up or some were blocked. The blocked list is refreshed on every signed-in run.
    if (summary.notes > 0 || summary.photos > 0)
        co_await loadTrips();
    if (summary.photos > 0 || summary.blocked > 0)
        co_await refreshStorage();
    co_await refreshBlockedUploads();
    co_return summary;
}

QCoro::Task<void> AppState::refreshBlockedUploads()
{
    // A synchronous read of the queue, kept as a task so callers await it like the other
    // refreshes.
    blockedUploads_ = pendingUploadsCache_->blocked();
    notify();
    co_return;
}

QCoro::Task<SyncSummary> AppState::retryBlockedUploads()
{
    // Every blocked item goes back into the queue before the sync, whether that sync is a new run
    // or the one already under way.
    pendingUploadsCache_->unblockAll();
    co_return co_await syncNow();
}

QCoro::Task<void> AppState::discardBlockedUploads()
{
    // Only blocked items are removed, each by its localId; queued items that are not blocked stay.
    for (const PendingUpload& item : pendingUploadsCache_->blocked())
        pendingUploadsCache_->remove(item.localId);
    co_await refreshBlockedUploads();
}

QCoro::Task<void> AppState::refreshMyPhotosDownloadStatus()
{
    // A failure reaches the caller and leaves the flag as it was.
    myPhotosDownloaded_ = co_await downloadService_->hasMyPhotosDownload();
    notify();
}

const Trip& AppState::findTrip(const QString& tripId) const
{
    for (const Trip& trip : trips_) {
        if (trip.id == tripId)
            return trip;
    }
    // Thrown when the id is not in trips_, for instance after a reload dropped that trip.
    throw std::out_of_range("no trip " + tripId.toStdString());
}

void AppState::updateTrip(const Trip& changed)
{
    // The cache is written first, so a failed save throws before the screens see a change that was
    // not stored.
    tripCache_->save(changed);
    // A copy is edited and then assigned, so the list is replaced, not changed in place.
    QList<Trip> list = trips_;
    // An id that is not in the list is still saved to the cache, but trips_ keeps the same
    // contents.
    for (Trip& trip : list) {
        if (trip.id == changed.id) {
            trip = changed;
            break;
        }
    }
    trips_ = std::move(list);
    notify();
}

void AppState::_appendPhotoToTrip(const QString& tripId, const TripPhoto& photo)
{
    Trip changed = findTrip(tripId);
    changed.photos.append(photo);
    updateTrip(changed);
}

void AppState::_replaceTripPhotos(const QString& tripId, const QList<TripPhoto>& photos)
{
    Trip changed = findTrip(tripId);
    changed.photos = photos;
    updateTrip(changed);
}

QCoro::Task<void> AppState::addTripPhoto(QString tripId, QString file,
                                         std::optional<QString> caption, bool isVideo, bool sync,
                                         QString takenAt)
{
    // With sync off, the file is kept only on the device through LocalMediaStore, and nothing is
    // sent.
    if (!sync) {
        localMediaStore_->add(tripId, file, caption, isVideo, takenAt);
        notify();
        co_return;
    }
    // Videos are never queued: a failed upload reaches the caller. A successful one is added to
    // the trip and storage is refreshed.
    if (isVideo) {
        const TripPhoto video =
            co_await photoUploadService_->uploadTripVideo(caption, file, takenAt, tripId);
        _appendPhotoToTrip(tripId, video);
        co_await refreshStorage();
        co_return;
    }

    // Every attempt at this photo carries the same key, so a retry after an answer that got
    // lost never stores it twice.
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::optional<TripPhoto> uploaded;
    std::exception_ptr uploadError;
    try {
        // Any failure is kept, because it decides below whether the queued item is blocked at
        // once.
        uploaded = co_await photoUploadService_->uploadTripPhoto(caption, file, std::nullopt,
                                                                 std::nullopt, takenAt, tripId, key);
    } catch (...) {
        uploadError = std::current_exception();
    }
    if (uploaded) {
        bool shown = false;
        // The server already has the photo, so a failure to show it, such as a trip missing from
        // trips_ or a failed cache write, must not lead to queueing.
        try {
            _appendPhotoToTrip(tripId, *uploaded);
            shown = true;
        } catch (...) {
        }
        // The server has the photo: queueing it would send it again. Show the server's trips.
        if (!shown)
            co_await loadTrips();
        co_return;
    }

    // The queued item keeps the same key, so the retry in a later sync reuses it.
    const PendingUpload item = pendingUploadsCache_->enqueue(caption, file, takenAt, tripId, key);
    // A passing failure leaves the item queued for the next sync. A permanent refusal blocks it
    // now and refreshes the blocked list and storage.
    if (const auto reason = TripSyncService::permanentRejectionReason(uploadError)) {
        pendingUploadsCache_->markBlocked(item.localId, *reason);
        co_await refreshBlockedUploads();
        co_await refreshStorage();
    }
    notify();
}

QCoro::Task<void> AppState::deleteTripPhoto(QString tripId, QString photoId)
{
    // The server delete comes first; if it throws, the local list is untouched.
    co_await photoUploadService_->deleteTripPhoto(tripId, photoId);
    QList<TripPhoto> kept;
    for (const TripPhoto& photo : findTrip(tripId).photos) {
        if (photo.id != photoId)
            kept.append(photo);
    }
    _replaceTripPhotos(tripId, kept);
}

QCoro::Task<void> AppState::setTripPhotoGroupLabel(QString tripId, QString photoId,
                                                   std::optional<QString> label)
{
    // Wrapping label in an outer optional passes it as present even when label itself is nullopt.
    // This keeps it apart from the two plain nullopt arguments before it.
    co_await photoUploadService_->patchTripPhoto(tripId, photoId, std::nullopt, std::nullopt,
                                                 std::optional<std::optional<QString>>(label));
    QList<TripPhoto> photos = findTrip(tripId).photos;
    for (TripPhoto& photo : photos) {
        if (photo.id == photoId)
            photo = photo.withGroupLabel(label);
    }
    _replaceTripPhotos(tripId, photos);
}

QCoro::Task<void> AppState::updateNotesLocally(QString tripId, QString notes)
{
    // Saved and marked dirty before the request, through updateTrip's cache write, so the edit
    // survives a failed send or a closed app.
    updateTrip(findTrip(tripId).copyWith(
        {.notes = notes, .dirty = true, .localUpdatedAt = LocalDateTime::now()}));

    bool sent = false;
    try {
        co_await tripsService_->updateNotes(notes, tripId);
        sent = true;
    } catch (...) {
        // Stays dirty; the next sync sends it.
    }
    if (!sent)
        co_return;
    // Only when these are still the latest notes: a later edit made while we waited must stay
    // dirty until it is sent too.
    for (const Trip& trip : trips_) {
        if (trip.id == tripId) {
            if (trip.notes == notes && trip.dirty)
                updateTrip(trip.copyWith({.dirty = false}));
            break;
        }
    }
}

QCoro::Task<void> AppState::downloadTripForOffline(Trip trip)
{
    // The reload picks up the downloadedAt that the cache now holds, through loadTrips' merge.
    co_await downloadService_->downloadForOffline(trip);
    co_await loadTrips();
}

QCoro::Task<void> AppState::removeTripDownload(QString tripId)
{
    const std::optional<Trip> cached = tripCache_->get(tripId);
    // The notes may be dropped when there is no cached copy or the copy has nothing unsent.
    bool notesSafe = !cached || !cached->dirty;
    if (!notesSafe) {
        try {
            // A dirty copy without notes sends an empty text.
            co_await tripsService_->updateNotes(cached->notes.value_or(QString()), tripId);
            notesSafe = true;
        } catch (...) {
        }
    }
    if (notesSafe) {
        co_await downloadService_->removeDownload(tripId);
    } else {
        // The cache file is the notes' only copy: keep it, no longer marked downloaded.
        Trip kept = *cached;
        kept.downloadedAt.reset();
        tripCache_->save(kept);
        // Only the trip's photo folder is deleted; the trip file with its unsent notes stays for
        // the next sync.
        removeFolder(tripCache_->photosDir(tripId));
    }
    co_await loadTrips();
}

QCoro::Task<void> AppState::downloadMyPhotos()
{
    co_await downloadService_->downloadMyPhotos();
    // Set only after a successful download. A failure throws to the caller and leaves the flag as
    // it was.
    myPhotosDownloaded_ = true;
    notify();
}

QCoro::Task<void> AppState::removeMyPhotosDownload()
{
    co_await downloadService_->removeMyPhotosDownload();
    myPhotosDownloaded_ = false;
    notify();
}

void AppState::_listenForReconnect()
{
    // This object is the connection's context, so the connection ends when the AppState is
    // destroyed.
    connect(connectivity_, &ConnectivityMonitor::connectivityChanged, this,
            [this](const QStringList& kinds) {
                // Reports that overlap a running sync join it through syncNow instead of starting
                // a second run.
                if (ConnectivityMonitor::anyConnection(kinds))
                    syncInBackground(); // runs on by itself; this object outlives it
            });
}

// Nobody waits for a sync the network started: its failure has no screen to go to.
QCoro::Task<void> AppState::syncInBackground()
{
    // The signal comes after the catch, so it is emitted on success and on failure alike.
    try {
        co_await syncNow();
    } catch (...) {
    }
    Q_EMIT backgroundSyncFinished();
}
