// SPDX-License-Identifier: GPL-3.0-or-later
// libcurl, loaded by the first transfer that needs it rather than with the program: a desktop
// program whose downloads run in a child process never maps libcurl and the TLS libraries
// under it, which are most of what it would otherwise hold resident.
#pragma once

#include <curl/curl.h>

namespace nimbalo {

// The libcurl functions the program uses.
struct CurlApi {
  decltype(&curl_global_init) global_init;
  decltype(&curl_free) free;
  decltype(&curl_url) url;
  decltype(&curl_url_set) url_set;
  decltype(&curl_url_get) url_get;
  decltype(&curl_url_cleanup) url_cleanup;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_wakeup) multi_wakeup;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_multi_cleanup) multi_cleanup;
};

// libcurl, loaded and set up on the first call (thread-safe); nullptr when it cannot be, the
// reason then written once to standard error.
const CurlApi* Curl();

}  // namespace nimbalo
