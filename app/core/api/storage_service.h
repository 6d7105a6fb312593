/*
 * Declares a service that keeps a reference to an ApiClient, so the client must outlive it.
 */
#pragma once

#include "core/models/storage_status.h"

#include <QCoro/QCoroTask>

class ApiClient;

// Reads the account's storage quota.
class StorageService {
public:
    explicit StorageService(ApiClient& client) : client_(client) {}

    QCoro::Task<StorageStatus> fetch();

private:
    ApiClient& client_;
};
