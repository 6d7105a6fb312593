#pragma once

class ApiClient;

// The server's endpoints for photo and video uploads, edits and deletions.
class PhotoUploadService {
public:
    explicit PhotoUploadService(ApiClient& client) : client_(client) {}

private:
    ApiClient& client_;
};
