/*
 * Holds the schema as an ordered list of SQL scripts, each with several statements. The first
 * creates the account, session, trip, membership, media, idempotency and album tables; the second
 * adds the destination catalog, age confirmations, a column on users and the feedback and
 * suggestion tables. Database::migrate runs them in order and records in user_version how many
 * have been applied.
 */
#include "db/migrations.h"

namespace voyalto {

// Deleting a user cascades to its sessions, owned trips, memberships, media, idempotency keys and
// albums; deleting a trip removes its members and its media; an album_photos row goes with either
// its album or its media. Destinations reference countries without a cascade, so with foreign keys
// on a referenced country cannot be deleted, while feedback rows keep a plain slug text with no
// reference and outlive their destination.
const std::vector<const char*>& migrations() {
    // A function-local static is built once on first call, with an initialisation that C++ makes
    // thread-safe, and lives until the program exits.
    static const std::vector<const char*> steps = {
        R"sql(
CREATE TABLE users (
    id INTEGER PRIMARY KEY,
    email TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    display_name TEXT,
    friend_code TEXT NOT NULL UNIQUE,
    default_media_sync TEXT NOT NULL DEFAULT 'sync',
    created_at INTEGER NOT NULL
);
CREATE TABLE sessions (
    token_hash TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL
);
CREATE INDEX sessions_user ON sessions(user_id);
CREATE TABLE trips (
    id INTEGER PRIMARY KEY,
    owner_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    title TEXT NOT NULL DEFAULT '',
    travelers INTEGER NOT NULL DEFAULT 1,
    transport TEXT NOT NULL DEFAULT '',
    destination_name TEXT NOT NULL DEFAULT '',
    destination_name_el TEXT,
    start_date TEXT,
    end_date TEXT,
    notes TEXT,
    lat REAL,
    lng REAL,
    plan_json TEXT NOT NULL DEFAULT '{}',
    created_at INTEGER NOT NULL
);
CREATE TABLE trip_members (
    trip_id INTEGER NOT NULL REFERENCES trips(id) ON DELETE CASCADE,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    role TEXT NOT NULL,
    added_at INTEGER NOT NULL,
    PRIMARY KEY (trip_id, user_id)
);
CREATE INDEX trip_members_user ON trip_members(user_id);
CREATE TABLE media (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    trip_id INTEGER REFERENCES trips(id) ON DELETE CASCADE,
    kind TEXT NOT NULL,
    mime TEXT NOT NULL,
    token TEXT NOT NULL UNIQUE,
    original_file TEXT NOT NULL,
    original_bytes INTEGER NOT NULL,
    display_file TEXT,
    display_mime TEXT,
    display_bytes INTEGER NOT NULL DEFAULT 0,
    rotation INTEGER NOT NULL DEFAULT 0,
    crop_x REAL NOT NULL DEFAULT 0,
    crop_y REAL NOT NULL DEFAULT 0,
    crop_w REAL NOT NULL DEFAULT 1,
    crop_h REAL NOT NULL DEFAULT 1,
    caption TEXT,
    lat REAL,
    lng REAL,
    taken_at TEXT,
    group_label TEXT,
    created_at INTEGER NOT NULL
);
CREATE INDEX media_user ON media(user_id);
CREATE INDEX media_trip ON media(trip_id);
CREATE TABLE idempotency_keys (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    key TEXT NOT NULL,
    response_json TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, key)
);
CREATE TABLE albums (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE INDEX albums_user ON albums(user_id);
CREATE TABLE album_photos (
    album_id INTEGER NOT NULL REFERENCES albums(id) ON DELETE CASCADE,
    media_id INTEGER NOT NULL REFERENCES media(id) ON DELETE CASCADE,
    added_at INTEGER NOT NULL,
    PRIMARY KEY (album_id, media_id)
);
)sql",
        R"sql(
CREATE TABLE countries (
    slug TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    name_el TEXT
);
CREATE TABLE destinations (
    id INTEGER PRIMARY KEY,
    slug TEXT NOT NULL UNIQUE,
    position INTEGER NOT NULL,
    status TEXT NOT NULL,
    name TEXT NOT NULL,
    name_el TEXT,
    country_slug TEXT NOT NULL REFERENCES countries(slug),
    lat REAL NOT NULL,
    lng REAL NOT NULL,
    search_text TEXT NOT NULL,
    has_naturist INTEGER NOT NULL,
    cover_token TEXT,
    content_json TEXT NOT NULL
);
CREATE INDEX destinations_position ON destinations(position);
CREATE TABLE catalog_images (
    token TEXT PRIMARY KEY,
    destination_id INTEGER NOT NULL REFERENCES destinations(id) ON DELETE CASCADE,
    title TEXT NOT NULL,
    subtitle TEXT NOT NULL,
    colour TEXT NOT NULL,
    motif TEXT NOT NULL,
    file TEXT
);
CREATE INDEX catalog_images_destination ON catalog_images(destination_id);
CREATE TABLE age_confirmations (
    token_hash TEXT PRIMARY KEY,
    created_at INTEGER NOT NULL
);
ALTER TABLE users ADD COLUMN adult_confirmed_at INTEGER;
CREATE TABLE destination_feedback (
    id INTEGER PRIMARY KEY,
    destination_slug TEXT NOT NULL,
    type TEXT NOT NULL,
    message TEXT NOT NULL,
    email TEXT,
    address TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE suggestions (
    id INTEGER PRIMARY KEY,
    destination TEXT NOT NULL,
    message TEXT,
    email TEXT,
    address TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
)sql",
    };
    // Index i holds step i + 1. The composite primary keys on trip_members, album_photos and
    // idempotency_keys make a second insert of the same pair fail, so one user appears in a trip
    // once and each key is stored once per user.
    return steps;
}

} // namespace voyalto
