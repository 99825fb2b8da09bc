// The bars no single screen owns.
#include "kit/bars.h"

namespace cb {
namespace {

constexpr BarDef kSharedBars[] = {
    {bar::about, kDone, kNone},
};

}  // namespace

std::span<const BarDef> sharedBars() { return kSharedBars; }

}  // namespace cb
