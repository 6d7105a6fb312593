#pragma once

#include <optional>
#include <string>

namespace voyalto {

// Why `password` cannot be used (a Greek text for the user), or nothing when it is acceptable.
std::optional<std::string> passwordProblem(const std::string& password);

// argon2id with libsodium's interactive limits; the result carries its own salt and parameters.
std::string hashPassword(const std::string& password);
bool verifyPassword(const std::string& hash, const std::string& password);

// Spends the time of one verification, so that an unknown e-mail cannot be told from a wrong
// password by how long the answer takes.
void verifyAgainstDummy(const std::string& password);

} // namespace voyalto
