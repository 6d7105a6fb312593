#pragma once

#include <QSettings>
#include <QString>

// The app's key-value preferences (booleans only), kept by the platform's settings store.
class Preferences {
public:
    bool boolValue(const QString& key, bool fallback = false) const;
    void setBoolValue(const QString& key, bool value);

private:
    mutable QSettings settings_;
};
