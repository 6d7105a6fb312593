/*
 * Gives GoogleTest a PrintTo for QString and for each model record it compares, so a failed
 * assertion shows the value's ISO text, its JSON dump or, for a Trip, its cache JSON.
 */
#pragma once

// Readable failure messages: GoogleTest would otherwise print these records as raw bytes.

#include "core/models/json.h"
#include "core/models/local_date_time.h"
#include "core/models/plan_day.h"
#include "core/models/trip.h"
#include "core/models/trip_photo.h"

#include <QString>
#include <ostream>

// The QString is converted with toStdString, which produces UTF-8, and is wrapped in quotes so
// empty and blank strings stay visible.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const LocalDateTime& t, std::ostream* os) {
    *os << t.toIsoString().toStdString();
}
inline void PrintTo(const PlanStop& s, std::ostream* os) {
    *os << s.toJson().dump();
}
inline void PrintTo(const PlanDay& d, std::ostream* os) {
    *os << d.toJson().dump();
}
inline void PrintTo(const TripPhoto& p, std::ostream* os) {
    *os << p.toJson().dump();
}
// A Trip prints through its cache form, so every member kept on the device shows up in the
// message.
inline void PrintTo(const Trip& t, std::ostream* os) {
    *os << t.toCacheJson().dump();
}
