/*
 * Builds the signed-in user from the server's reply and fills optional members with defaults.
 */
#include "core/models/user.h"

OrvUser OrvUser::fromJson(const Json& json)
{
    OrvUser user;
    // Both id and email must be present as strings; the other members may be missing.
    user.id = json::requiredString(json, "id");
    user.email = json::requiredString(json, "email");
    user.friendCode = json::stringOr(json, "friend_code", QString());
    user.defaultMediaSync = json::stringOr(json, "default_media_sync", QStringLiteral("sync"));
    user.displayName = json::optionalString(json, "display_name");
    return user;
}
