#pragma once

class ApiClient;

// The server's endpoints for the public destination catalog.
class PublicCatalogService {
public:
    explicit PublicCatalogService(ApiClient& client) : client_(client) {}

private:
    ApiClient& client_;
};
