#pragma once

class ApiClient;

// The server's endpoints for trips list and notes.
class TripsService {
public:
    explicit TripsService(ApiClient& client) : client_(client) {}

private:
    ApiClient& client_;
};
