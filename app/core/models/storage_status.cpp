/*
 * Reads the storage quota figures from server JSON and formats byte counts for display.
 */
#include "core/models/storage_status.h"

#include <array>
#include <cmath>

namespace {
// Any JSON number, truncated towards zero; absent gives 0.
qint64 byteCount(const Json& json, const char* key)
{
    const auto n = json::optionalNumber(json, key);
    if (!n)
        return 0;
    // Infinity, NaN and magnitudes near the qint64 limit read as 0 rather than converting.
    if (!std::isfinite(*n) || std::fabs(*n) >= 9.2e18) // beyond what a byte count can be
        return 0;
    return qint64(std::trunc(*n));
}
} // namespace

StorageStatus StorageStatus::fromJson(const Json& json)
{
    StorageStatus s;
    s.quotaBytes = byteCount(json, "quotaBytes");
    s.usedBytes = byteCount(json, "usedBytes");
    s.remainingBytes = byteCount(json, "remainingBytes");
    s.percentUsed = json::optionalNumber(json, "percentUsed").value_or(0.0);
    return s;
}

QString formatBytes(qint64 bytes)
{
    if (bytes < 1)
        return QStringLiteral("0 MB");
    static constexpr std::array units{"B", "KB", "MB", "GB", "TB"};
    double value = double(bytes);
    size_t unit = 0;
    // Divides by 1024 until under 1024 or at TB: 5000000 bytes gives 4882.8 KB, then 4.77 MB.
    while (value >= 1024 && unit + 1 < units.size()) {
        value /= 1024;
        ++unit;
    }
    const QString suffix = QLatin1Char(' ') + QLatin1String(units[unit]);
    // Below 100 a fractional value keeps one decimal, so 4.77 shows "4.8 MB"; others are rounded,
    // as in "150 MB".
    if (value < 100 && value != std::floor(value))
        return QString::number(value, 'f', 1) + suffix;
    return QString::number(std::round(value), 'f', 0) + suffix;
}
