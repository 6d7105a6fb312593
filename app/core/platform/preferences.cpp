/*
 * Reads and writes boolean settings through QSettings.
 */
#include "core/platform/preferences.h"

bool Preferences::boolValue(const QString& key, bool fallback) const
{
    return settings_.value(key, fallback).toBool();
}

void Preferences::setBoolValue(const QString& key, bool value)
{
    settings_.setValue(key, value);
    // Writes the store at once rather than waiting for QSettings to flush later.
    settings_.sync();
}
