/*
 * Turns photo and video actions into ApiClient calls. Uploads become multipart forms with optional
 * text fields, edits become PATCH bodies holding only the members given, and deletions become
 * bodiless DELETEs. Trip photos are addressed by tripId and photoId in the query, library photos
 * by photoId alone, and every upload answer is read back as a TripPhoto.
 */
#include "core/api/photo_upload_service.h"

#include "core/api/api_client.h"

#include <charconv>

namespace {
QString tripPhotoPath(const QString& tripId, const QString& photoId)
{
    // Ids are joined into the query text as given, without percent-encoding.
    return QStringLiteral("/trip-photos.php?tripId=") + tripId + QStringLiteral("&photoId=") +
           photoId;
}

TripPhoto photoFrom(const HttpResponse& response)
{
    const Json& body = json::object(response.body);
    // A missing "photo" member reaches json::object as null, so how such an answer is handled is
    // decided by json::object.
    return TripPhoto::fromJson(json::object(body.contains("photo") ? body["photo"] : Json()));
}

Json cropJson(const CropRect& crop)
{
    Json json = Json::object();
    json["x"] = crop.x;
    json["y"] = crop.y;
    json["width"] = crop.width;
    json["height"] = crop.height;
    return json;
}
} // namespace

QString PhotoUploadService::formatCoordinate(double value)
{
    char buffer[512]; // room for any double in fixed notation
    // Without a precision, to_chars writes the shortest digits that round-trip, and fixed notation
    // keeps exponents out, so 1e-7 comes out as "0.0000001".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return QString::number(value, 'g', 17);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // Whole values get a decimal part: 38 becomes "38.0" and -9 becomes "-9.0".
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QCoro::Task<TripPhoto> PhotoUploadService::uploadTripPhoto(
    std::optional<QString> caption, QString file, std::optional<double> lat,
    std::optional<double> lng, std::optional<QString> takenAt, QString tripId,
    std::optional<QString> idempotencyKey)
{
    co_return co_await uploadPhoto(QStringLiteral("/trip-photos.php?tripId=") + tripId, caption,
                                   file, lat, lng, takenAt, idempotencyKey);
}

QCoro::Task<TripPhoto> PhotoUploadService::uploadUserPhoto(
    std::optional<QString> caption, QString file, std::optional<double> lat,
    std::optional<double> lng, std::optional<QString> takenAt,
    std::optional<QString> idempotencyKey)
{
    co_return co_await uploadPhoto(QStringLiteral("/user-photos.php"), caption, file, lat, lng,
                                   takenAt, idempotencyKey);
}

QCoro::Task<TripPhoto> PhotoUploadService::uploadPhoto(QString path,
                                                       std::optional<QString> caption,
                                                       QString file, std::optional<double> lat,
                                                       std::optional<double> lng,
                                                       std::optional<QString> takenAt,
                                                       std::optional<QString> idempotencyKey)
{
    ApiClient::Pairs fields;
    // Only the values given become fields, always in the order caption, lat, lng, takenAt; the
    // file part follows them.
    if (caption)
        fields.append({QStringLiteral("caption"), *caption});
    if (lat)
        fields.append({QStringLiteral("lat"), formatCoordinate(*lat)});
    if (lng)
        fields.append({QStringLiteral("lng"), formatCoordinate(*lng)});
    if (takenAt)
        fields.append({QStringLiteral("takenAt"), *takenAt});
    ApiClient::Headers headers;
    if (idempotencyKey)
        headers.append({"Idempotency-Key", idempotencyKey->toUtf8()});
    const HttpResponse response = co_await client_.uploadPhoto(path, fields, file, headers);
    co_return photoFrom(response);
}

QCoro::Task<TripPhoto> PhotoUploadService::uploadTripVideo(std::optional<QString> caption,
                                                           QString file, QString takenAt,
                                                           QString tripId)
{
    ApiClient::Pairs fields;
    if (caption)
        fields.append({QStringLiteral("caption"), *caption});
    // Unlike photo uploads, a video upload always sends takenAt and never sends an idempotency
    // key.
    fields.append({QStringLiteral("takenAt"), takenAt});
    const HttpResponse response =
        co_await client_.uploadVideo(QStringLiteral("/trip-photos.php?tripId=") + tripId, fields, file);
    co_return photoFrom(response);
}

QCoro::Task<void> PhotoUploadService::patchTripPhoto(QString tripId, QString photoId,
                                                     std::optional<int> rotate,
                                                     std::optional<CropRect> crop,
                                                     std::optional<std::optional<QString>> groupLabel)
{
    Json body = Json::object();
    // Members left out are not sent at all; when every argument is none, the body is an empty
    // object, which is still sent as JSON.
    if (rotate)
        body["rotate"] = *rotate;
    if (crop)
        body["crop"] = cropJson(*crop);
    if (groupLabel)
        body["groupLabel"] = json::value(*groupLabel);
    co_await client_.patch(tripPhotoPath(tripId, photoId), std::move(body));
}

QCoro::Task<void> PhotoUploadService::patchUserPhoto(QString photoId, std::optional<CropRect> crop,
                                                     std::optional<int> rotate)
{
    Json body = Json::object();
    if (rotate)
        body["rotate"] = *rotate;
    if (crop)
        body["crop"] = cropJson(*crop);
    co_await client_.patch(QStringLiteral("/user-photos.php?photoId=") + photoId, std::move(body));
}

QCoro::Task<void> PhotoUploadService::deleteTripPhoto(QString tripId, QString photoId)
{
    co_await client_.del(tripPhotoPath(tripId, photoId));
}

QCoro::Task<void> PhotoUploadService::deleteUserPhoto(QString photoId)
{
    co_await client_.del(QStringLiteral("/user-photos.php?photoId=") + photoId);
}
