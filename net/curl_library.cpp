// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/curl_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace nimbalo {

namespace {

// Debian's libcurl built on GnuTLS alone (libcurl3-gnutls). The same interface as the
// OpenSSL build, whose libraries under it also bring GnuTLS (for RTMP and LDAP), so loading
// it costs about a tenth more than this one.
constexpr const char* kLibrary = "libcurl-gnutls.so.4";

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

const CurlApi* Load() {
  static CurlApi api;
  // Kept loaded for the rest of the run: the TLS libraries under it cannot be unloaded.
  void* library = dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "nimbalo: cannot load %s: %s\n", kLibrary, dlerror());
    return nullptr;
  }
  const bool resolved = Resolve(library, "curl_global_init", api.global_init) &&
                        Resolve(library, "curl_free", api.free) &&
                        Resolve(library, "curl_url", api.url) &&
                        Resolve(library, "curl_url_set", api.url_set) &&
                        Resolve(library, "curl_url_get", api.url_get) &&
                        Resolve(library, "curl_url_cleanup", api.url_cleanup) &&
                        Resolve(library, "curl_slist_append", api.slist_append) &&
                        Resolve(library, "curl_slist_free_all", api.slist_free_all) &&
                        Resolve(library, "curl_easy_init", api.easy_init) &&
                        Resolve(library, "curl_easy_setopt", api.easy_setopt) &&
                        Resolve(library, "curl_easy_getinfo", api.easy_getinfo) &&
                        Resolve(library, "curl_easy_cleanup", api.easy_cleanup) &&
                        Resolve(library, "curl_multi_init", api.multi_init) &&
                        Resolve(library, "curl_multi_add_handle", api.multi_add_handle) &&
                        Resolve(library, "curl_multi_remove_handle", api.multi_remove_handle) &&
                        Resolve(library, "curl_multi_perform", api.multi_perform) &&
                        Resolve(library, "curl_multi_poll", api.multi_poll) &&
                        Resolve(library, "curl_multi_wakeup", api.multi_wakeup) &&
                        Resolve(library, "curl_multi_info_read", api.multi_info_read) &&
                        Resolve(library, "curl_multi_cleanup", api.multi_cleanup);
  if (!resolved) {
    std::fprintf(stderr, "nimbalo: %s lacks a function the program needs: %s\n", kLibrary,
                 dlerror());
    return nullptr;
  }
  if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    std::fprintf(stderr, "nimbalo: %s could not be set up\n", kLibrary);
    return nullptr;
  }
  return &api;
}

}  // namespace

const CurlApi* Curl() {
  static const CurlApi* const api = Load();
  return api;
}

}  // namespace nimbalo
