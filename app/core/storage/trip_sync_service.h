#pragma once

class TripsService;
class TripCache;
class PhotoUploadService;
class PendingUploadsCache;

// Pushes what the device holds back: dirty notes, then queued photos.
class TripSyncService {
public:
    TripSyncService(TripsService& trips, TripCache& tripCache, PhotoUploadService& uploads,
                    PendingUploadsCache& queue)
        : trips_(trips), tripCache_(tripCache), uploads_(uploads), queue_(queue)
    {
    }

private:
    TripsService& trips_;
    TripCache& tripCache_;
    PhotoUploadService& uploads_;
    PendingUploadsCache& queue_;
};
