#pragma once

#include "core/models/json.h"

#include <QMetaType>
#include <QString>
#include <optional>

// The signed-in user as the server reports it.
struct OrvUser {
    Q_GADGET
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    Q_PROPERTY(QString friendCode MEMBER friendCode CONSTANT)
    Q_PROPERTY(QString defaultMediaSync MEMBER defaultMediaSync CONSTANT)
    // The name to show: the display name, else the e-mail address.
    Q_PROPERTY(QString shownName READ shownName CONSTANT)

public:
    QString id; // kept so that files on the device can be tied to the account that made them
    QString email;
    QString friendCode;
    QString defaultMediaSync = QStringLiteral("sync");
    std::optional<QString> displayName;

    static OrvUser fromJson(const Json& json);

    // Every value but "device_only" means the media go to the server.
    QString shownName() const { return displayName.value_or(email); }

    bool keepsMediaOnDevice() const { return defaultMediaSync == QLatin1String("device_only"); }

    bool operator==(const OrvUser&) const = default;
};
