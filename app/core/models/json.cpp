/*
 * Wraps nlohmann's ordered JSON with readers that either return a member's value or throw
 * JsonTypeError. Every reader goes through member, which first demands an object and maps a
 * missing key to a shared null, so missing and null look the same to the optional readers and both
 * fail the required ones.
 */
#include "core/models/json.h"

namespace json {

namespace {
// Returns a reference to the member, or to a static null that lives for the whole program so the
// reference never dangles.
const Json& member(const Json& obj, const char* key)
{
    static const Json null;
    const auto it = object(obj).find(key);
    return it == obj.end() ? null : *it;
}
} // namespace

Json parse(const QByteArray& text)
{
    try {
        return Json::parse(text.constBegin(), text.constEnd());
    } catch (const Json::parse_error&) {
        throw JsonTypeError();
    }
}

QByteArray dump(const Json& value)
{
    // Compact output (indent -1); invalid UTF-8 in a string is replaced rather than making the
    // dump throw.
    const std::string s = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(s.data(), qsizetype(s.size()));
}

QString toQString(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

std::string toStd(const QString& s) { return s.toStdString(); }

const Json& object(const Json& value)
{
    if (!value.is_object())
        throw JsonTypeError();
    return value;
}

bool isAbsent(const Json& obj, const char* key) { return member(obj, key).is_null(); }

QString requiredString(const Json& obj, const char* key)
{
    const Json& v = member(obj, key);
    if (!v.is_string())
        throw JsonTypeError();
    return toQString(v.get_ref<const std::string&>());
}

std::optional<QString> optionalString(const Json& obj, const char* key)
{
    const Json& v = member(obj, key);
    if (v.is_null())
        return std::nullopt;
    if (!v.is_string())
        throw JsonTypeError();
    return toQString(v.get_ref<const std::string&>());
}

QString stringOr(const Json& obj, const char* key, const QString& fallback)
{
    return optionalString(obj, key).value_or(fallback);
}

qint64 requiredInt(const Json& obj, const char* key)
{
    const auto v = optionalInt(obj, key);
    if (!v)
        throw JsonTypeError();
    return *v;
}

std::optional<qint64> optionalInt(const Json& obj, const char* key)
{
    const Json& v = member(obj, key);
    if (v.is_null())
        return std::nullopt;
    if (!v.is_number_integer())
        throw JsonTypeError();
    // Unsigned integers are read through quint64 because nlohmann stores them apart from signed
    // ones.
    return v.is_number_unsigned() ? qint64(v.get<quint64>()) : v.get<qint64>();
}

std::optional<double> optionalNumber(const Json& obj, const char* key)
{
    const Json& v = member(obj, key);
    if (v.is_null())
        return std::nullopt;
    if (!v.is_number())
        throw JsonTypeError();
    // An integer member such as 3 comes back as 3.0.
    return v.get<double>();
}

bool requiredBool(const Json& obj, const char* key)
{
    const Json& v = member(obj, key);
    if (!v.is_boolean())
        throw JsonTypeError();
    return v.get<bool>();
}

const Json& optionalArray(const Json& obj, const char* key)
{
    // Static, so the returned reference stays valid after the call while callers iterate over it.
    static const Json empty = Json::array();
    const Json& v = member(obj, key);
    if (v.is_null())
        return empty;
    if (!v.is_array())
        throw JsonTypeError();
    return v;
}

Json value(const std::optional<QString>& s) { return s ? value(*s) : Json(); }

Json value(const QString& s) { return s.toStdString(); }

} // namespace json
