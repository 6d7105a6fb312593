#pragma once

#include "common/json.h"
#include "db/database.h"

#include <cstdint>
#include <optional>
#include <string>

namespace voyalto {

struct User {
    std::int64_t id = 0;
    std::string email;
    std::string friendCode;
    std::string defaultMediaSync;
    std::optional<std::string> displayName;
};

// Trimmed and lower-cased, so that one address cannot hold two accounts.
std::string normaliseEmail(const std::string& email);
bool looksLikeEmail(const std::string& normalisedEmail);

// Creates the account; nothing when the e-mail is taken.
std::optional<User> createUser(Connection& conn, const std::string& email,
                               const std::string& passwordHash,
                               const std::optional<std::string>& displayName);

std::optional<User> findUserById(Connection& conn, std::int64_t id);
std::optional<User> findUserByFriendCode(Connection& conn, const std::string& code);
// The user and their password hash.
std::optional<std::pair<User, std::string>> findUserForLogin(Connection& conn,
                                                             const std::string& email);

void setDefaultMediaSync(Connection& conn, std::int64_t userId, const std::string& value);

Json userJson(const User& user);

} // namespace voyalto
