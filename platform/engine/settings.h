#pragma once
// The player's own settings, kept apart from the progress store: one JSON object in
// $XDG_CONFIG_HOME/quiver/settings.json (else ~/.config/quiver/settings.json). Several parts of the
// game share the file and each reads and writes only its own members ("quality",
// "mouseSensitivity", "remoteSettingsUrl" ...), so a write replaces that one member and keeps the rest.
//
// Getters yield nothing when the member is absent or holds another kind of value; a member of the
// wrong kind is logged once, naming the file, the member and what was expected, and the caller's
// default stands. Setters write the whole file at once (a new file renamed over the old one), so a
// crash never leaves half a file. Without a settings file (tests, a scene run on its own) the values
// live in memory.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PlayerSettings {
public:
    static std::optional<std::string> GetString(std::string_view member);
    static std::optional<double> GetNumber(std::string_view member);  // finite numbers only
    static std::optional<bool> GetBool(std::string_view member);
    // Any JSON value (an object of key bindings, say) as JSON text.
    static std::optional<std::string> GetJson(std::string_view member);

    static void SetString(std::string_view member, std::string_view value);
    static void SetNumber(std::string_view member, double value);  // not finite: ignored with a log line
    static void SetBool(std::string_view member, bool value);
    // `json` must be one JSON value; text that does not parse is refused with a log line.
    static void SetJson(std::string_view member, std::string_view json);
    static void Remove(std::string_view member);
};

}  // namespace engine
