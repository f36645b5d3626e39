/*
 * Forwards the PlayerPrefs calls to the key-value store named by the engine context, and defines
 * that one shared context. The store must be open before the first call, or store() throws. The
 * getters return the caller's default when the store yields no value.
 */
#include <stdexcept>

#include "platform/engine/store.h"
#include "runtime/core/context.h"

namespace engine {
namespace {
KeyValueStore& store() {
    KeyValueStore* s = detail::context().store;
    if (!s) throw std::logic_error("PlayerPrefs: no store is open (the engine has not booted)");
    return *s;
}
}  // namespace

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return store().GetInt(key).value_or(defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto v = store().GetString(key);
    return v ? std::move(*v) : std::string(defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int32_t value) { store().SetInt(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { store().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { store().DeleteAll(); }
void PlayerPrefs::Save() { store().Commit(); }

namespace detail {
Context& context() {
    // Built on first use, so code in other files can reach it whatever the order of static
    // initialization.
    static Context c;
    return c;
}
}  // namespace detail
}  // namespace engine
