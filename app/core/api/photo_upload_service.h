#pragma once

#include "core/models/trip_photo.h"

#include <QCoro/QCoroTask>
#include <optional>

class ApiClient;

// A crop rectangle as fractions of the image: top-left corner and size.
struct CropRect {
    double x = 0;
    double y = 0;
    double width = 1;
    double height = 1;
};

// Uploads, edits and deletions of photos and videos, of a trip or of the user's library.
// Photo uploads carry an idempotency key when one is given: the server answers a repeated key
// with the first upload's record instead of storing the photo again.
class PhotoUploadService {
public:
    explicit PhotoUploadService(ApiClient& client) : client_(client) {}

    QCoro::Task<TripPhoto> uploadTripPhoto(std::optional<QString> caption, QString file,
                                           std::optional<double> lat, std::optional<double> lng,
                                           std::optional<QString> takenAt, QString tripId,
                                           std::optional<QString> idempotencyKey = {});
    QCoro::Task<TripPhoto> uploadUserPhoto(std::optional<QString> caption, QString file,
                                           std::optional<double> lat, std::optional<double> lng,
                                           std::optional<QString> takenAt,
                                           std::optional<QString> idempotencyKey = {});
    QCoro::Task<TripPhoto> uploadTripVideo(std::optional<QString> caption, QString file,
                                           QString takenAt, QString tripId);

    // `groupLabel`: not passed (outer none) leaves the label alone; passed as none clears it.
    QCoro::Task<void> patchTripPhoto(QString tripId, QString photoId, std::optional<int> rotate,
                                     std::optional<CropRect> crop,
                                     std::optional<std::optional<QString>> groupLabel = {});
    QCoro::Task<void> patchUserPhoto(QString photoId, std::optional<CropRect> crop,
                                     std::optional<int> rotate);
    QCoro::Task<void> deleteTripPhoto(QString tripId, QString photoId);
    QCoro::Task<void> deleteUserPhoto(QString photoId);

    // A coordinate as the shortest decimal that reads back as the same number; whole degrees
    // keep ".0" ("38.0").
    static QString formatCoordinate(double value);

private:
    QCoro::Task<TripPhoto> uploadPhoto(QString path, std::optional<QString> caption, QString file,
                                       std::optional<double> lat, std::optional<double> lng,
                                       std::optional<QString> takenAt,
                                       std::optional<QString> idempotencyKey);

    ApiClient& client_;
};
