#pragma once

// JSON as the app reads and writes it: ordered members (request bodies and file formats fix
// the order), integers told apart from reals, and strict readers that reject a wrong type.

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

using Json = nlohmann::ordered_json;

// A reader met a JSON value of a type it does not accept. The message does not name the member.
class JsonTypeError : public std::runtime_error {
public:
    JsonTypeError() : std::runtime_error("unexpected JSON type") {}
};

namespace json {

// Parses UTF-8 JSON text; malformed text is a JsonTypeError as well.
Json parse(const QByteArray& text);
QByteArray dump(const Json& value);

QString toQString(const std::string& s);
std::string toStd(const QString& s);

// The value must be an object (else JsonTypeError); returns it.
const Json& object(const Json& value);

// Member access on an object. "Missing or null" counts as absent for every optional reader.
bool isAbsent(const Json& obj, const char* key);

QString requiredString(const Json& obj, const char* key);
std::optional<QString> optionalString(const Json& obj, const char* key);
QString stringOr(const Json& obj, const char* key, const QString& fallback);

qint64 requiredInt(const Json& obj, const char* key);
std::optional<qint64> optionalInt(const Json& obj, const char* key);

// Any JSON number (integers widened).
std::optional<double> optionalNumber(const Json& obj, const char* key);

bool requiredBool(const Json& obj, const char* key);

// An array member of objects; missing or null gives an empty array.
const Json& optionalArray(const Json& obj, const char* key);

// Writers: none becomes null.
Json value(const std::optional<QString>& s);
Json value(const QString& s);

} // namespace json
