#pragma once

class ApiClient;

// The server's endpoints for trip planning.
class WizardService {
public:
    explicit WizardService(ApiClient& client) : client_(client) {}

private:
    ApiClient& client_;
};
