#pragma once

#include "core/api/albums_service.h"
#include "core/api/api_client.h"
#include "core/api/auth_service.h"
#include "core/api/http_failure.h"
#include "core/api/photo_upload_service.h"
#include "core/api/storage_service.h"
#include "core/api/trips_service.h"
#include "core/models/trip_photo.h"
#include "service_process.h"

#include <QColor>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A fresh voyalto-server per test, with the app's real services over one ApiClient whose
// cookie jar lives in its own temporary folder.
class RealServiceTest : public ::testing::Test {
protected:
    RealServiceTest();
    // Stops the service with SIGTERM and expects a clean exit.
    void TearDown() override;

    // Stops the service with SIGTERM (expecting a clean exit), or starts it again on the same
    // data folder and port, as an operator's restart does.
    void stopService();
    void startService();

    // A new account; the client holds its session afterwards.
    OrvUser signUp(const QString& email, const QString& password = QStringLiteral("correct horse"));

    // A trip of the signed-in user, made the way the app makes one: the planner keeps the plan
    // of a signed-in user as a trip. Returns its id.
    QString planTrip(const QString& destinationSlug, int days);

    // A small JPEG of one colour in the app's temporary folder, as a picker would hand it over.
    QString writeJpeg(int width, int height, QColor colour = QColor(30, 120, 200));

    // Uploads a small JPEG into the signed-in user's own photo library and returns the record
    // the service answered.
    TripPhoto uploadLibraryPhoto(int width = 24, int height = 16);

    // A second, independent device: its own cookie folder, so its own session.
    std::unique_ptr<ApiClient> newClient();

    QTemporaryDir dataDir;
    QTemporaryDir appDir;
    std::unique_ptr<ServiceProcess> service;
    int port = 0;
    int clientCount = 0;
    int fileCount = 0;
    std::unique_ptr<ApiClient> client;
    AuthService auth;
    StorageService storage;
    AlbumsService albums;
    TripsService trips;
    PhotoUploadService photoUploads;
};
