#pragma once

#include "core/api/albums_service.h"
#include "core/api/api_client.h"
#include "core/api/auth_service.h"
#include "core/api/http_failure.h"
#include "core/api/storage_service.h"
#include "core/models/trip_photo.h"
#include "service_process.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A fresh voyalto-server per test, with the app's real services over one ApiClient whose
// cookie jar lives in its own temporary folder. Services that later tests need (trips, photo
// upload) belong here next to the others, built on the same client.
class RealServiceTest : public ::testing::Test {
protected:
    RealServiceTest();
    // Stops the service with SIGTERM and expects a clean exit.
    void TearDown() override;

    // A new account; the client holds its session afterwards.
    OrvUser signUp(const QString& email, const QString& password = QStringLiteral("correct horse"));

    // Uploads a small JPEG into the signed-in user's own photo library and returns the record
    // the service answered.
    TripPhoto uploadLibraryPhoto(int width = 24, int height = 16);

    // A second, independent device: its own cookie folder, so its own session.
    std::unique_ptr<ApiClient> newClient();

    QTemporaryDir dataDir;
    QTemporaryDir appDir;
    ServiceProcess service;
    int clientCount = 0;
    std::unique_ptr<ApiClient> client;
    AuthService auth;
    StorageService storage;
    AlbumsService albums;
};
