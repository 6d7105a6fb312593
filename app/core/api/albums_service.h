#pragma once

class ApiClient;

// The server's endpoints for shared albums.
class AlbumsService {
public:
    explicit AlbumsService(ApiClient& client) : client_(client) {}

private:
    ApiClient& client_;
};
