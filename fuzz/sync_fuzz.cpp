// The handheld's command loop on an arbitrary stream from the desktop, against a real store in a
// temporary folder. Everything one input stores is rolled back before the next.
#include "fuzz_support.h"
#include "sync/desktop_sync.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = cb::fuzz::openFuzzStore("cb-sync-fuzz");
  if (!ready || size > 100 * 1024) return 0;
  auto stream = cb::fuzz::streamOf(data, size);  // the stream ends where the input does
  if (!stream) return 0;
  const cb::Socket& handheld = stream->second;

  if (!cb::CbStoreIsOpen()) cb::CbOpenGolfDatabases(nullptr);
  cb::CbBeginBatch();
  cb::SyncSession session;
  session.fd = handheld.fd();
  session.timeoutMs = 0;  // replies nobody reads are dropped, never waited for
  session.trace = (size & 1) != 0;
  session.ask.showText = [](std::u16string_view, std::u16string_view, cb::AskIcon) {};
  cb::socketsServe(session);
  cb::CbAbortBatch();
  return 0;
}
