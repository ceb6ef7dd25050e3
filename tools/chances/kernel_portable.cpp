// The outcome loops over the portable lane kernel, in bytes where the totals fit and in 16 bits
// otherwise.
#include "chances/portable_lanes.h"
#include "chances/two_way.h"
#include "chances/with_ties.h"

namespace scorvane::chances::detail {

namespace {

// Lane must hold every lane value of the run, because totals are cast to it and wrap silently: 300
// would become 44 in a byte.
template <typename Lane>
void TwoWay(const Prepared& prepared, int chunk, Tally& tally, FirstBits& firstBits) {
  TwoWayChunk<PortableLanes<Lane>>(prepared, tally, firstBits).Run(chunk);
}

template <typename Lane>
void WithTies(const Prepared& prepared, int chunk, Tally& tally) {
  TiesChunk<PortableSlots<Lane>>(prepared, tally).Run(chunk);
}

void TwoWayChunkPortable(const Prepared& prepared, int chunk, Tally& tally, FirstBits& firstBits) {
  if (prepared.inBytes) {
    TwoWay<std::uint8_t>(prepared, chunk, tally, firstBits);
  } else {
    TwoWay<std::uint16_t>(prepared, chunk, tally, firstBits);
  }
}

void TiesChunkPortable(const Prepared& prepared, int chunk, Tally& tally) {
  // Prepared keeps the inner games' gains in bytes or in 16 bits by this same flag, so the slot
  // width has to follow it.
  if (prepared.inBytes) {
    WithTies<std::uint8_t>(prepared, chunk, tally);
  } else {
    WithTies<std::uint16_t>(prepared, chunk, tally);
  }
}

}  // namespace

// The AVX2 loops call through this table when totals do not fit bytes, so both entries must go on
// handling 16-bit lanes.
KernelLoops PortableLoops() { return {TwoWayChunkPortable, TiesChunkPortable}; }

}  // namespace scorvane::chances::detail
