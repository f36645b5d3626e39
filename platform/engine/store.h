#pragma once
// The persistent key-value store: text keys mapped to 32-bit integers or to texts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A backend of the store. Every write is readable at once; Commit() makes the writes so far durable.
// A key holds one value at a time: writing an integer replaces a text and the other way round.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual std::optional<int32_t> GetInt(std::string_view key) = 0;       // absent or not an integer: nullopt
    virtual std::optional<std::string> GetString(std::string_view key) = 0; // absent or not a text: nullopt
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    virtual void Commit() = 0;
};

// The game's view of the store in use (the engine's). Getters return the default when the key is
// absent or holds the other kind of value.
class PlayerPrefs {
public:
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int32_t value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();  // commit now; the engine also commits at the end of every frame, at pause and at quit
};

}  // namespace engine
