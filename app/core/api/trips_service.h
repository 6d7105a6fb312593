#pragma once

#include "core/models/trip.h"

#include <QCoro/QCoroTask>

class ApiClient;

// The server's trips: the list of the user's trips, and their shared notes.
class TripsService {
public:
    explicit TripsService(ApiClient& client) : client_(client) {}

    // In server order.
    QCoro::Task<QList<Trip>> list();
    // Sends the whole notes text ("" for none); a refusal is an ApiException with a text.
    QCoro::Task<void> updateNotes(QString notes, QString tripId);

private:
    ApiClient& client_;
};
