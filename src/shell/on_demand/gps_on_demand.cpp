// libgps for the program, loaded the first time the golfer's receiver is gpsd rather than when
// the program starts: most starts never open a receiver, and the library and what it brings cost
// every start its mapping and relocations. As with libcurl beside it, the program links this file
// in place of the library (with --as-needed libgps is then not among its DT_NEEDED): the calls
// the gpsd client makes land here and go on to the library, opened once with dlopen. Should it be
// missing, gps_open fails as it does when no gpsd answers, and the receiver reports no position.
#include <dlfcn.h>
#include <errno.h>
#include <gps.h>

namespace {

// The soname of the libgps the client was compiled against (its gps_data_t is that one's): the
// build reads it from the development library's link.
constexpr const char* kLibrary = CB_LIBGPS_SONAME;

struct Gps {
  bool loaded = false;
  int (*open)(const char*, const char*, gps_data_t*) = nullptr;
  int (*close)(gps_data_t*) = nullptr;
  int (*read)(gps_data_t*, char*, int) = nullptr;
  bool (*waiting)(const gps_data_t*, int) = nullptr;
  int (*stream)(gps_data_t*, unsigned int, void*) = nullptr;
};

template <typename F>
bool bind(void* library, const char* name, F* into) {
  *into = reinterpret_cast<F>(dlsym(library, name));
  return *into != nullptr;
}

Gps load() {
  Gps g;
  // Never closed: a later receiver uses it again, and unloading buys back little.
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) return g;
  g.loaded = bind(library, "gps_open", &g.open) && bind(library, "gps_close", &g.close) &&
             bind(library, "gps_read", &g.read) && bind(library, "gps_waiting", &g.waiting) &&
             bind(library, "gps_stream", &g.stream);
  return g;
}

// Opened once, whichever thread asks first (a function-local static is initialised once).
const Gps& gps() {
  static const Gps g = load();
  return g;
}

}  // namespace

extern "C" {

int gps_open(const char* host, const char* port, gps_data_t* data) {
  if (gps().loaded) return gps().open(host, port, data);
  errno = ELIBACC;
  return -1;
}

int gps_close(gps_data_t* data) { return gps().loaded ? gps().close(data) : -1; }

int gps_read(gps_data_t* data, char* message, int length) {
  return gps().loaded ? gps().read(data, message, length) : -1;
}

bool gps_waiting(const gps_data_t* data, int timeoutUs) {
  return gps().loaded && gps().waiting(data, timeoutUs);
}

int gps_stream(gps_data_t* data, unsigned int flags, void* d) {
  return gps().loaded ? gps().stream(data, flags, d) : -1;
}

}  // extern "C"
