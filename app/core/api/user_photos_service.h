#pragma once

#include "core/models/trip_photo.h"

#include <QCoro/QCoroTask>

class ApiClient;

// The user's own photo library on the server.
class UserPhotosService {
public:
    explicit UserPhotosService(ApiClient& client) : client_(client) {}

    // In server order.
    QCoro::Task<QList<TripPhoto>> list();

private:
    ApiClient& client_;
};
