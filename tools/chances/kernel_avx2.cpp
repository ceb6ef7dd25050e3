// The outcome loops over the AVX2 lane kernel. Everything included before the target switch is
// compiled for the baseline machine, so that no inline function shared with the other kernel can
// come out of this file with AVX2 instructions; only the kernel and the loops' instantiations for
// it below are AVX2 code. Totals that do not fit bytes take the portable loops.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "chances/outcome_space.h"
#include "chances/portable_lanes.h"

#if defined(__x86_64__)
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,popcnt"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,popcnt")
#endif

#include "chances/avx2_lanes.h"
#include "chances/two_way.h"
#include "chances/with_ties.h"

namespace scorvane::chances::detail {

namespace {

void TwoWayChunkAvx2(const Prepared& prepared, int chunk, Tally& tally, FirstBits& firstBits) {
  TwoWayChunk<Avx2Lanes>(prepared, tally, firstBits).Run(chunk);
}

void TiesChunkAvx2(const Prepared& prepared, int chunk, Tally& tally) {
  TiesChunk<Avx2Slots>(prepared, tally).Run(chunk);
}

}  // namespace

}  // namespace scorvane::chances::detail

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace scorvane::chances::detail {

namespace {

void TwoWayChunkChosen(const Prepared& prepared, int chunk, Tally& tally, FirstBits& firstBits) {
  if (prepared.inBytes) {
    TwoWayChunkAvx2(prepared, chunk, tally, firstBits);
  } else {
    PortableLoops().twoWayChunk(prepared, chunk, tally, firstBits);
  }
}

void TiesChunkChosen(const Prepared& prepared, int chunk, Tally& tally) {
  if (prepared.inBytes) {
    TiesChunkAvx2(prepared, chunk, tally);
  } else {
    PortableLoops().tiesChunk(prepared, chunk, tally);
  }
}

}  // namespace

KernelLoops Avx2Loops() { return {TwoWayChunkChosen, TiesChunkChosen}; }

}  // namespace scorvane::chances::detail
#endif
