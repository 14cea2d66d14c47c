// libsigrok, loaded when the first PulseView session is opened: the
// commands and the window that never read one do not pay for loading it
// and the dozen libraries it brings (GLib's GIO, libzip, libusb, ...).
// Only the functions the session reader calls, taken from the library
// whose headers this was built with.
#pragma once

#include <libsigrok/libsigrok.h>

#include <string>

namespace vitrolux {

struct SigrokLibrary {
    decltype(&sr_init) init;
    decltype(&sr_exit) exit;
    decltype(&sr_session_load) sessionLoad;
    decltype(&sr_session_destroy) sessionDestroy;
    decltype(&sr_session_dev_list) sessionDevList;
    decltype(&sr_dev_inst_channels_get) devInstChannelsGet;
    decltype(&sr_dev_inst_driver_get) devInstDriverGet;
    decltype(&sr_config_get) configGet;
    decltype(&sr_session_datafeed_callback_add) sessionDatafeedCallbackAdd;
    decltype(&sr_session_start) sessionStart;
    decltype(&sr_session_run) sessionRun;
    decltype(&sr_session_stop) sessionStop;
    // GLib's, through libsigrok's own link to it.
    decltype(&g_slist_free) slistFree;
    decltype(&g_variant_get_uint64) variantGetUint64;
    decltype(&g_variant_unref) variantUnref;
};

// The library's functions, loaded once for the whole run; null, with
// `error` saying why, where the library or one of its functions is missing.
const SigrokLibrary* sigrokLibrary(std::string& error);

}  // namespace vitrolux
