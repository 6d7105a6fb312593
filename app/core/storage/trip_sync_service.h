#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <exception>
#include <optional>

class TripsService;
class TripCache;
class PhotoUploadService;
class PendingUploadsCache;

// What one sync run did.
struct SyncSummary {
    int blocked = 0; // queued photos the server refused for good during the run
    int notes = 0;   // trips whose notes reached the server
    int photos = 0;  // queued photos that reached the server

    bool operator==(const SyncSummary&) const = default;
};

// Pushes what the device holds back: first the notes edited offline, then the queued photos,
// oldest first, one request at a time.
class TripSyncService {
public:
    TripSyncService(TripsService& trips, TripCache& tripCache, PhotoUploadService& uploads,
                    PendingUploadsCache& queue)
        : trips_(trips), tripCache_(tripCache), uploads_(uploads), queue_(queue)
    {
    }

    // Fails only when the dirty trips or the queue cannot be read.
    QCoro::Task<SyncSummary> syncAll();

    // The reason to show when `error` is the server refusing for good (a 4xx other than 408
    // and 429); none for passing failures worth trying again.
    static std::optional<QString> permanentRejectionReason(std::exception_ptr error);

private:
    QCoro::Task<int> _syncDirtyNotes();
    QCoro::Task<SyncSummary> _syncPendingUploads();

    TripsService& trips_;
    TripCache& tripCache_;
    PhotoUploadService& uploads_;
    PendingUploadsCache& queue_;
};
