#pragma once
// The backend of engine::PlayerSettings: the settings document, in memory or mirrored to a file.
//
// Opening a file that is missing starts empty. A file that cannot be parsed or is not a JSON object is
// logged and renamed to settings.json.bad (replacing an older one), and the game starts from defaults:
// the player's other files are never touched. Writes go to a temporary file beside it that is renamed
// over the old one; a write that fails is logged and the values stay in memory for this run.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class SettingsFile {
public:
    SettingsFile() = default;  // in memory only
    explicit SettingsFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }
    const nlohmann::json* Find(std::string_view member) const;
    void Set(std::string_view member, nlohmann::json value);
    void Remove(std::string_view member);
    // Logs once per member that it holds the wrong kind of value.
    void ReportWrongKind(std::string_view member, std::string_view expected);

private:
    void Write();

    std::filesystem::path path_;
    nlohmann::json document_ = nlohmann::json::object();
    nlohmann::json reported_ = nlohmann::json::object();  // members already logged as wrong
};

// $XDG_CONFIG_HOME/quiver/settings.json when XDG_CONFIG_HOME is an absolute path, else
// $HOME/.config/quiver/settings.json; empty when neither is set.
std::filesystem::path DefaultSettingsPath(const char* xdgConfigHome, const char* home);

}  // namespace engine
