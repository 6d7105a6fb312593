#pragma once

class ApiClient;

// The server's endpoints for the user's photo library.
class UserPhotosService {
public:
    explicit UserPhotosService(ApiClient& client) : client_(client) {}

private:
    ApiClient& client_;
};
