/*
 * Runs one sync: the notes of dirty trips go out first, then each queued upload, and the two
 * counts are merged into one SyncSummary. A trip loses its dirty flag only when the cached notes
 * still match what was sent. A queued item leaves the queue once uploaded or when its copy is
 * gone; a permanent refusal marks it blocked, and any other failure leaves it for the next run.
 */
#include "core/storage/trip_sync_service.h"

#include "core/api/http_failure.h"
#include "core/api/photo_upload_service.h"
#include "core/api/trips_service.h"
#include "core/storage/pending_uploads_cache.h"
#include "core/storage/trip_cache.h"

#include <QFile>

QCoro::Task<SyncSummary> TripSyncService::syncAll()
{
    const int notes = co_await _syncDirtyNotes();
    SyncSummary summary = co_await _syncPendingUploads();
    summary.notes = notes;
    co_return summary;
}

QCoro::Task<int> TripSyncService::_syncDirtyNotes()
{
    int sent = 0;
    for (const Trip& trip : tripCache_.dirty()) {
        try {
            // A trip without notes sends an empty string.
            co_await trips_.updateNotes(trip.notes.value_or(QString()), trip.id);
            // Saved from the cache as it is now: the user may have typed on while we waited.
            const std::optional<Trip> current = tripCache_.get(trip.id);
            // Example: if "a" was sent and the cache now holds "ab", the trip stays dirty and "ab"
            // goes out on the next run.
            if (current && current->notes == trip.notes)
                tripCache_.save(current->copyWith({.dirty = false}));
            // Counted once the server accepted it, even when the trip stays dirty.
            ++sent;
        } catch (...) {
            // Stays dirty; the next run sends it again.
        }
    }
    co_return sent;
}

QCoro::Task<SyncSummary> TripSyncService::_syncPendingUploads()
{
    SyncSummary summary;
    for (const PendingUpload& item : queue_.all()) {
        // Blocked items wait for unblockAll; they are neither sent nor counted.
        if (item.blockedReason)
            continue;
        // A vanished copy cannot be sent, so the item is dropped without being counted.
        if (!QFile::exists(item.localFilePath)) {
            queue_.remove(item.localId);
            continue;
        }
        std::exception_ptr error;
        try {
            // A tripPhoto item without a tripId is sent as a user photo; the localId goes with
            // each request as its key.
            if (item.type == PendingUploadType::tripPhoto && item.tripId)
                co_await uploads_.uploadTripPhoto(item.caption, item.localFilePath, item.lat,
                                                  item.lng, item.takenAt, *item.tripId,
                                                  item.localId);
            else
                co_await uploads_.uploadUserPhoto(item.caption, item.localFilePath, item.lat,
                                                  item.lng, item.takenAt, item.localId);
            queue_.remove(item.localId);
            ++summary.photos;
        } catch (...) {
            error = std::current_exception();
        }
        if (error) {
            if (const auto reason = permanentRejectionReason(error)) {
                queue_.markBlocked(item.localId, *reason);
                ++summary.blocked;
            }
        }
    }
    co_return summary;
}

std::optional<QString> TripSyncService::permanentRejectionReason(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpFailure& failure) {
        // No response means the request never got an answer, so trying again is worthwhile.
        if (!failure.response)
            return std::nullopt;
        const int status = failure.response->status;
        // Examples: 404 blocks the item; 408, 429, 500 and 302 do not.
        if (status < 400 || status >= 500 || status == 408 || status == 429)
            return std::nullopt;
        const Json& body = failure.response->body;
        if (body.is_object()) {
            const auto it = body.find("error");
            // The server's own text is shown when the body is an object with a string "error"
            // field; otherwise a generic message naming the status.
            if (it != body.end() && it->is_string())
                return json::toQString(it->get_ref<const std::string&>());
        }
        return QStringLiteral("Ο διακομιστής απέρριψε τη φωτογραφία (σφάλμα %1).").arg(status);
    } catch (...) {
        return std::nullopt;
    }
}
