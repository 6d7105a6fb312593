#pragma once

#include "core/storage/user_photos_cache.h"

#include <memory>

class ApiClient;
class TripCache;
class UserPhotosService;

// Downloads trips and the photo library for use without a network.
class DownloadService {
public:
    DownloadService(ApiClient& client, TripCache& tripCache, UserPhotosService& userPhotos,
                    std::unique_ptr<UserPhotosCache> userPhotosCache)
        : client_(client), tripCache_(tripCache), userPhotos_(userPhotos),
          userPhotosCache_(std::move(userPhotosCache))
    {
    }

private:
    ApiClient& client_;
    TripCache& tripCache_;
    UserPhotosService& userPhotos_;
    std::unique_ptr<UserPhotosCache> userPhotosCache_;
};
