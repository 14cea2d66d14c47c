/*
 * Opens libsigrok with dlopen on the first call to sigrokLibrary(). It then looks up each function
 * the session reader uses into a SigrokLibrary table. The table or the error is kept in a
 * function-local static, so the library is opened at most once per run. A failure is repeated to
 * every later caller without another attempt.
 */
#include "replay/sigrok/sigrok_library.h"

#include <dlfcn.h>

namespace vitrolux {

namespace {

struct Loaded {
    SigrokLibrary functions{};
    std::string error;
};

// Takes `name` from the library into `slot`; false, with the reason, where
// it is missing.
template <typename Function>
bool take(void* library, const char* name, Function& slot, std::string& error) {
    // dlsym returns an untyped pointer; the cast to the slot's own function-pointer type makes the
    // table callable. Only the first missing name is written into the error.
    slot = reinterpret_cast<Function>(::dlsym(library, name));
    if (slot == nullptr && error.empty()) error = std::string(VITROLUX_LIBSIGROK_SONAME " has no ") + name;
    return slot != nullptr;
}

Loaded load() {
    Loaded loaded;
    // Kept for the rest of the run: sessions may be opened again.
    void* library = ::dlopen(VITROLUX_LIBSIGROK_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = ::dlerror();
        loaded.error = std::string("PulseView session files need libsigrok (") +
                       (reason != nullptr ? reason : VITROLUX_LIBSIGROK_SONAME) + ")";
        return loaded;
    }
    SigrokLibrary& f = loaded.functions;
    std::string& e = loaded.error;
    // Bitwise & rather than && makes every lookup run even after one fails. The error still names
    // only the first missing function.
    const bool all = take(library, "sr_init", f.init, e) & take(library, "sr_exit", f.exit, e) &
                     take(library, "sr_session_load", f.sessionLoad, e) &
                     take(library, "sr_session_destroy", f.sessionDestroy, e) &
                     take(library, "sr_session_dev_list", f.sessionDevList, e) &
                     take(library, "sr_dev_inst_channels_get", f.devInstChannelsGet, e) &
                     take(library, "sr_dev_inst_driver_get", f.devInstDriverGet, e) &
                     take(library, "sr_config_get", f.configGet, e) &
                     take(library, "sr_session_datafeed_callback_add", f.sessionDatafeedCallbackAdd, e) &
                     take(library, "sr_session_start", f.sessionStart, e) &
                     take(library, "sr_session_run", f.sessionRun, e) &
                     take(library, "sr_session_stop", f.sessionStop, e) &
                     take(library, "g_slist_free", f.slistFree, e) &
                     take(library, "g_variant_get_uint64", f.variantGetUint64, e) &
                     take(library, "g_variant_unref", f.variantUnref, e);
    // With any function missing the library is closed again. The non-empty error then makes
    // sigrokLibrary() return null for the rest of the run.
    if (!all) ::dlclose(library);
    return loaded;
}

}  // namespace

const SigrokLibrary* sigrokLibrary(std::string& error) {
    // Initialised once, on the first call; the language makes that initialisation happen only once
    // even with concurrent callers.
    static const Loaded loaded = load();
    if (!loaded.error.empty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace vitrolux
