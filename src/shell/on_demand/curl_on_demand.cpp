// libcurl for the program, loaded the first time a course search or download needs it rather
// than when the program starts: with its TLS, Kerberos and LDAP libraries it is by far the
// dearest thing the loader maps before the first screen (about 4 ms, a third of the start-up),
// and most starts never ask a server anything. The program links this file in place of libcurl
// (with --as-needed the library is then not among its DT_NEEDED): every libcurl call the program
// makes lands here and goes on to the library, opened once with dlopen. Should the library be
// missing, the calls fail as libcurl's own do when it cannot start, and the exchange reports no
// connection. Only the program does this; the command-line tools link libcurl as usual.
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>

// In C++ these two are macros of the same name; the definitions below are the functions.
#undef curl_easy_setopt
#undef curl_easy_getinfo

namespace {

// The soname the package depends on (libcurl4): the one name the library has kept since 7.16.
constexpr const char* kLibrary = "libcurl.so.4";

struct Curl {
  bool loaded = false;
  CURLcode (*globalInit)(long) = nullptr;
  CURL* (*easyInit)() = nullptr;
  void (*easyCleanup)(CURL*) = nullptr;
  CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
  CURLM* (*multiInit)() = nullptr;
  CURLMcode (*multiCleanup)(CURLM*) = nullptr;
  CURLMcode (*multiAddHandle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multiRemoveHandle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multiPerform)(CURLM*, int*) = nullptr;
  CURLMcode (*multiPoll)(CURLM*, curl_waitfd*, unsigned, int, int*) = nullptr;
  CURLMcode (*multiWakeup)(CURLM*) = nullptr;
  CURLMsg* (*multiInfoRead)(CURLM*, int*) = nullptr;
  curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
  void (*slistFreeAll)(curl_slist*) = nullptr;
};

template <typename F>
bool bind(void* library, const char* name, F* into) {
  *into = reinterpret_cast<F>(dlsym(library, name));
  return *into != nullptr;
}

Curl open() {
  Curl c;
  // Never closed: libcurl keeps global state (its TLS library's) for the process's life.
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) return c;
  c.loaded = bind(library, "curl_global_init", &c.globalInit) &&
             bind(library, "curl_easy_init", &c.easyInit) &&
             bind(library, "curl_easy_cleanup", &c.easyCleanup) &&
             bind(library, "curl_easy_setopt", &c.easySetopt) &&
             bind(library, "curl_easy_getinfo", &c.easyGetinfo) &&
             bind(library, "curl_multi_init", &c.multiInit) &&
             bind(library, "curl_multi_cleanup", &c.multiCleanup) &&
             bind(library, "curl_multi_add_handle", &c.multiAddHandle) &&
             bind(library, "curl_multi_remove_handle", &c.multiRemoveHandle) &&
             bind(library, "curl_multi_perform", &c.multiPerform) &&
             bind(library, "curl_multi_poll", &c.multiPoll) &&
             bind(library, "curl_multi_wakeup", &c.multiWakeup) &&
             bind(library, "curl_multi_info_read", &c.multiInfoRead) &&
             bind(library, "curl_slist_append", &c.slistAppend) &&
             bind(library, "curl_slist_free_all", &c.slistFreeAll);
  return c;
}

// Opened once, whichever thread asks first (a function-local static is initialised once).
const Curl& curl() {
  static const Curl c = open();
  return c;
}

}  // namespace

// libcurl's two variadic calls name an enumeration last, as its C prototypes do and as these
// definitions must to match them. Clang warns that an enumeration is promoted; it is passed as
// the int it is, and va_start only needs to know where the named arguments end.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

extern "C" {

CURLcode curl_global_init(long flags) {
  return curl().loaded ? curl().globalInit(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init() { return curl().loaded ? curl().easyInit() : nullptr; }

void curl_easy_cleanup(CURL* handle) {
  if (handle && curl().loaded) curl().easyCleanup(handle);
}

// The variadic argument is passed on as the type libcurl reads for the option, which its number
// range says (CURLOPTTYPE_*), as libcurl's own option handling does.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
  if (!curl().loaded) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, option);
  CURLcode result;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    result = curl().easySetopt(handle, option, va_arg(args, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    result = curl().easySetopt(handle, option, va_arg(args, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    using Function = void (*)();
    result = curl().easySetopt(handle, option, va_arg(args, Function));
  } else if (option < CURLOPTTYPE_BLOB) {
    result = curl().easySetopt(handle, option, va_arg(args, curl_off_t));
  } else {
    result = curl().easySetopt(handle, option, va_arg(args, void*));
  }
  va_end(args);
  return result;
}

// Every kind of information is written through a pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
  if (!curl().loaded) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  CURLcode result = curl().easyGetinfo(handle, info, va_arg(args, void*));
  va_end(args);
  return result;
}

CURLM* curl_multi_init() { return curl().loaded ? curl().multiInit() : nullptr; }

CURLMcode curl_multi_cleanup(CURLM* multi) {
  return curl().loaded ? curl().multiCleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
  return curl().loaded ? curl().multiAddHandle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
  return curl().loaded ? curl().multiRemoveHandle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  return curl().loaded ? curl().multiPerform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd* extra, unsigned count, int timeoutMs,
                          int* ready) {
  return curl().loaded ? curl().multiPoll(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
  return curl().loaded ? curl().multiWakeup(multi) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
  return curl().loaded ? curl().multiInfoRead(multi, left) : nullptr;
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  return curl().loaded ? curl().slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
  if (list && curl().loaded) curl().slistFreeAll(list);
}

}  // extern "C"
