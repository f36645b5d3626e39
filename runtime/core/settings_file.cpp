/*
 * Keeps the player's settings as one JSON object in memory, read once from a file and written back
 * whole after each change. The PlayerSettings functions check kinds on reading and values on
 * writing, and go to the engine's SettingsFile or to one that lives in memory only. A member of
 * the wrong kind reads as absent, so the caller's default applies. Failures to read or write are
 * logged, and the settings stay usable for the run.
 */
#include "runtime/core/settings_file.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/engine/settings.h"
#include "runtime/core/context.h"
#include "runtime/core/log.h"

namespace engine {
namespace fs = std::filesystem;

SettingsFile::SettingsFile(fs::path path) : path_(std::move(path)) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;  // no file yet: defaults
    std::stringstream text;
    text << in.rdbuf();
    // Without exceptions a failed parse yields a discarded value, which is not an object and so
    // takes the path below.
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_object()) {
        document_ = std::move(parsed);
        return;
    }
    // The next Set would overwrite the unreadable file, so it is moved away first: settings.json
    // becomes settings.json.bad.
    fs::path aside = path_;
    aside += ".bad";
    std::error_code ec;
    fs::rename(path_, aside, ec);
    Log::Write(LogLevel::Warning, path_.string() + ": " +
                                      (parsed.is_discarded() ? "not valid JSON" : "expected one JSON object") +
                                      "; settings start from their defaults" +
                                      (ec ? "" : " (the old file is kept as " + aside.string() + ")"));
}

const nlohmann::json* SettingsFile::Find(std::string_view member) const {
    auto it = document_.find(member);
    // The pointer leads into document_, so use it before the next Set or Remove.
    return it == document_.end() ? nullptr : &*it;
}

void SettingsFile::Set(std::string_view member, nlohmann::json value) {
    document_[std::string(member)] = std::move(value);
    // The new value may be of the wrong kind again, and then deserves a new warning.
    reported_.erase(std::string(member));
    Write();
}

void SettingsFile::Remove(std::string_view member) {
    if (document_.erase(std::string(member)) > 0) Write();
}

void SettingsFile::ReportWrongKind(std::string_view member, std::string_view expected) {
    const std::string key(member);
    // Settings can be read very often, so each member is reported once until it is set again.
    if (reported_.contains(key)) return;
    reported_[key] = true;
    Log::Write(LogLevel::Warning, (path_.empty() ? std::string("settings") : path_.string()) + ": member \"" + key +
                                      "\": expected " + std::string(expected) + "; its default is used");
}

void SettingsFile::Write() {
    if (path_.empty()) return;
    std::error_code ec;
    // An error here is not checked, because opening the temporary file then fails and is reported.
    fs::create_directories(path_.parent_path(), ec);
    fs::path temporary = path_;
    temporary += ".tmp";
    {
        // The text goes to a file beside the target, which the rename then replaces in one step,
        // so a failed write leaves the old settings whole. The inner scope closes the stream
        // before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << document_.dump(2) << '\n';
        // Buffered data reaches the system here, so that a full disk shows in the test below.
        out.flush();
        if (!out) {
            Log::Write(LogLevel::Warning, "cannot write " + temporary.string() + "; settings are kept for this run only");
            fs::remove(temporary, ec);
            return;
        }
    }
    fs::rename(temporary, path_, ec);
    if (ec) {
        // The message is built before the remove, which overwrites ec.
        Log::Write(LogLevel::Warning, "cannot replace " + path_.string() + ": " + ec.message() +
                                          "; settings are kept for this run only");
        fs::remove(temporary, ec);
    }
}

fs::path DefaultSettingsPath(const char* xdgConfigHome, const char* home) {
    // A relative XDG path is ignored. With only home set to /home/player the result is
    // /home/player/.config/quiver/settings.json; with neither usable it is empty, and a
    // SettingsFile given an empty path never writes.
    if (xdgConfigHome && xdgConfigHome[0] == '/') return fs::path(xdgConfigHome) / "quiver" / "settings.json";
    if (home && home[0] != '\0') return fs::path(home) / ".config" / "quiver" / "settings.json";
    return {};
}

// The facade the game calls.
namespace {
SettingsFile& settings() {
    static SettingsFile memoryOnly;  // before the engine boots, or for an engine given none
    // Looked up on each call, so calls move to the engine's settings once it has some; values set
    // in memoryOnly are not carried over.
    SettingsFile* s = detail::context().settings;
    return s ? *s : memoryOnly;
}
}  // namespace

std::optional<std::string> PlayerSettings::GetString(std::string_view member) {
    const nlohmann::json* v = settings().Find(member);
    if (!v) return std::nullopt;
    if (v->is_string()) return v->get<std::string>();
    settings().ReportWrongKind(member, "a text");
    return std::nullopt;
}

std::optional<double> PlayerSettings::GetNumber(std::string_view member) {
    const nlohmann::json* v = settings().Find(member);
    if (!v) return std::nullopt;
    if (v->is_number()) {
        const double d = v->get<double>();
        // A non-finite number falls through to the same report as a wrong kind.
        if (std::isfinite(d)) return d;
    }
    settings().ReportWrongKind(member, "a finite number");
    return std::nullopt;
}

std::optional<bool> PlayerSettings::GetBool(std::string_view member) {
    const nlohmann::json* v = settings().Find(member);
    if (!v) return std::nullopt;
    if (v->is_boolean()) return v->get<bool>();
    settings().ReportWrongKind(member, "true or false");
    return std::nullopt;
}

std::optional<std::string> PlayerSettings::GetJson(std::string_view member) {
    const nlohmann::json* v = settings().Find(member);
    if (!v) return std::nullopt;
    // Any kind is accepted here, and a text comes back with its JSON quotes.
    return v->dump();
}

void PlayerSettings::SetString(std::string_view member, std::string_view value) {
    settings().Set(member, std::string(value));
}

void PlayerSettings::SetNumber(std::string_view member, double value) {
    // JSON has no infinity or NaN; the library would write null, which GetNumber would later
    // report as the wrong kind.
    if (!std::isfinite(value)) {
        Log::Write(LogLevel::Warning, "settings: member \"" + std::string(member) + "\" not written: not a finite number");
        return;
    }
    settings().Set(member, value);
}

void PlayerSettings::SetBool(std::string_view member, bool value) { settings().Set(member, value); }

void PlayerSettings::SetJson(std::string_view member, std::string_view json) {
    // Parsed before anything is stored, so invalid text leaves the old value in place.
    nlohmann::json parsed = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        Log::Write(LogLevel::Warning, "settings: member \"" + std::string(member) + "\" not written: not valid JSON");
        return;
    }
    settings().Set(member, std::move(parsed));
}

void PlayerSettings::Remove(std::string_view member) { settings().Remove(member); }

}  // namespace engine
