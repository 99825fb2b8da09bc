// Preloaded into the program by XWindowTest.ALaunchersStartupNoticeIsTakenOutBeforeAnyHelperRuns:
// says on standard error of every write to the environment and how many threads started with
// std::thread (the program's own helpers; Qt starts its threads otherwise) were running then.
// glibc does not make a write to the environment safe beside a thread that reads it. Each such
// thread waits a while before it runs, so that one started before a write is still running at
// it, however fast its work would have been.
#include <dlfcn.h>
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<int> gRunning{0};

struct Start {
  void* (*routine)(void*);
  void* arg;
};

void* counted(void* p) {
  const Start start = *static_cast<Start*>(p);
  delete static_cast<Start*>(p);
  const timespec pause{0, 300 * 1000 * 1000};
  nanosleep(&pause, nullptr);
  void* result = start.routine(start.arg);
  gRunning.fetch_sub(1);
  return result;
}

bool startedByStdThread(void* (*routine)(void*)) {
  Dl_info info{};
  return dladdr(reinterpret_cast<void*>(routine), &info) != 0 && info.dli_fname != nullptr &&
         std::strstr(info.dli_fname, "libstdc++") != nullptr;
}

void tell(const char* call, const char* name) {
  std::fprintf(stderr, "env-write-probe: %s %.*s beside %d threads\n", call,
               static_cast<int>(std::strcspn(name, "=")), name, gRunning.load());
}

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                   void* arg) {
  using Real = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const Real real = next<Real>("pthread_create");
  if (!startedByStdThread(routine)) return real(thread, attributes, routine, arg);
  gRunning.fetch_add(1);
  const int rc = real(thread, attributes, counted, new Start{routine, arg});
  if (rc != 0) gRunning.fetch_sub(1);
  return rc;
}

int setenv(const char* name, const char* value, int overwrite) {
  static const auto real = next<int (*)(const char*, const char*, int)>("setenv");
  tell("setenv", name);
  return real(name, value, overwrite);
}

int unsetenv(const char* name) {
  static const auto real = next<int (*)(const char*)>("unsetenv");
  tell("unsetenv", name);
  return real(name);
}

int putenv(char* text) {
  static const auto real = next<int (*)(char*)>("putenv");
  tell("putenv", text);
  return real(text);
}

}  // extern "C"
