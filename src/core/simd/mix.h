// Resampling mixer: linear interpolation of a source, added into the
// destination. Destination sample i sits at source position i * step; no
// half-sample offset, no anti-alias filter when going down.
#ifndef QVX_CORE_SIMD_MIX_H
#define QVX_CORE_SIMD_MIX_H

#include <math.h>

#include "src/core/simd/lanes.h"
#include "src/core/simd/peak_divide.h"

namespace qvx {
namespace simd {
namespace QVX_SIMD_NS {

inline void AddIntoScalar(const float *source, float *dest, int32_t begin, int32_t count) {
    for (int32_t i = begin; i < count; ++i) dest[i] = dest[i] + source[i];
}

// One add per lane, as in the scalar loop.
inline void AddIntoLanes(const float *source, float *dest, int32_t count) {
    int32_t i = 0;
    for (; count - i >= kLanes; i += kLanes) Store(dest + i, Load(dest + i) + Load(source + i));
    AddIntoScalar(source, dest, i, count);
}

// Destination samples begin .. destCount-1. With kHoldPastEnd a position
// outside the source (or a NaN from a degenerate step) holds the last source
// sample; without it the caller keeps every position inside.
template <bool kHoldPastEnd>
void MixScalar(const float *source, float *dest, int32_t count, uint32_t begin, uint32_t destCount,
               float step) {
    const uint32_t last = static_cast<uint32_t>(count - 1);
    const float end = static_cast<float>(count);
    for (uint32_t i = begin; i < destCount; ++i) {
        const float pos = static_cast<float>(i) * step;
        uint32_t i0;
        float frac;
        if (kHoldPastEnd && !(pos >= 0.0f && pos < end)) {
            i0 = last;
            frac = 0.0f;
        } else {
            i0 = static_cast<uint32_t>(pos);
            frac = pos - static_cast<float>(i0);
        }
        const uint32_t i1 = (i0 == last) ? last : i0 + 1;
        const float value = ((1.0f - frac) * source[i0]) + (frac * source[i1]);
        dest[i] = dest[i] + value;
    }
}

// The definition of the mix that reports its peak: the mix, then the peak pass.
inline float MixInsidePeakScalar(const float *source, float *dest, int32_t count,
                                 uint32_t destCount, float step) {
    MixScalar<false>(source, dest, count, 0, destCount, step);
    return PeakScalar(dest, static_cast<int32_t>(destCount));
}

// Each lane computes its own position, indices and weights with the scalar
// loop's operations; int32 conversions equal the uint32 ones because every
// index and position lies below 2^31 (larger indices go to the scalar tail).
// Returns what the vector of destination samples i .. i + kLanes - 1 becomes;
// last holds count - 1 and end count, in every lane, made once per call.
template <bool kHoldPastEnd>
__attribute__((always_inline)) inline VecF MixedVector(const float *source, const float *dest,
                                                       int32_t count, VecI last, VecF end,
                                                       uint32_t i, float step) {
    const VecF zero = {};
    const VecF pos = ToFloat(Iota(static_cast<int32_t>(i))) * step;
    VecI i0;
    VecF frac;
    if (kHoldPastEnd) {
        const VecI inside = (pos >= zero) & (pos < end);
        const VecF inPos = Select(inside, pos, zero);  // converted only where defined
        i0 = Select(inside, TruncToInt(inPos), last);
        frac = Select(inside, inPos - ToFloat(i0), zero);
    } else {
        i0 = TruncToInt(pos);
        frac = pos - ToFloat(i0);
    }
    VecF s0, s1;
    if (AllSet(i0 != last)) {
        GatherPairs(source, count, i0, &s0, &s1);  // i1 is i0 + 1 in every lane
    } else {
        s0 = Gather(source, i0);
        s1 = Gather(source, i0 - (i0 != last));  // the mask is -1 where i0 is not last
    }
    const VecF value = ((1.0f - frac) * s0) + (frac * s1);
    return Load(dest + i) + value;
}

// How many vectors from the first on are served by a window of kReach at the
// first lane's index: those whose last lane's position lies inside the source
// and whose window of samples does too. Positions never fall as i rises (the
// caller checked step >= 0 and finite), so these vectors come first and a
// binary search over the scalar positions of their first and last lanes
// finds where they end. Inside the source every position is below 2^31.
template <int32_t kReach>
uint32_t WindowedVectors(int32_t count, uint32_t laneEnd, float step) {
    const int32_t windowLength = WindowLength<kReach>();
    if (count < windowLength) return 0;
    const float end = static_cast<float>(count);
    const auto served = [&](uint32_t vector) {
        const uint32_t i = vector * kLanes;
        const float lastPos = static_cast<float>(static_cast<int32_t>(i + kLanes - 1)) * step;
        if (!(lastPos < end)) return false;
        const float firstPos = static_cast<float>(static_cast<int32_t>(i)) * step;
        return static_cast<int32_t>(firstPos) <= count - windowLength;
    };
    uint32_t lo = 0, hi = laneEnd / kLanes;  // served below lo, not from hi on
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (served(mid)) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

// How far the indices of one vector's lanes can lie beyond its first lane's,
// given that every position is below end: the positions' spread, rounded up.
// Lanes j and j + n (n = kLanes - 1) hold fl(fl(j) * step) and
// fl(fl(j + n) * step); with u = 2^-24 the difference exceeds n * step by at
// most 4u * (j + n) * step, less than 2^-22 * end (plus twice the smallest
// denormal), and the difference of two truncations is at most the ceiling of
// the difference of what they truncate. The bound below doubles that margin.
inline int32_t WindowReach(float step, int32_t count) {
    const double spread = static_cast<double>(step) * (kLanes - 1) +
                          static_cast<double>(static_cast<float>(count)) * 0x1p-21 + 0x1p-100;
    if (!(spread <= kMaxWindowReach)) return kMaxWindowReach + 1;
    return spread <= 1.0 ? 1 : static_cast<int32_t>(ceil(spread));
}

// The vector at destination samples i .. i + kLanes - 1 (index holds them)
// from one window of the source.
template <int32_t kReach, bool kTrackPeak>
__attribute__((always_inline)) inline void MixWindowedVector(const float *source, float *dest,
                                                             uint32_t i, VecI index, float step,
                                                             VecF &peak) {
    const VecF pos = ToFloat(index) * step;
    const VecI i0 = TruncToInt(pos);
    const VecF frac = pos - ToFloat(i0);
    VecF s0, s1;
    const uint32_t first = static_cast<uint32_t>(i0[0]);
    PairsFromWindow<kReach>(source + first, i0, FirstLaneEverywhere(i0), &s0, &s1);
    const VecF value = ((1.0f - frac) * s0) + (frac * s1);
    const VecF mixed = Load(dest + i) + value;
    Store(dest + i, mixed);
    if (kTrackPeak) peak = RaisePeak(peak, Abs(mixed));
}

// The vectors 0 .. vectors-1 through windows. Every position is inside the
// source, so the holding variant computes what the plain one does.
template <int32_t kReach, bool kTrackPeak>
void MixWindowed(const float *source, float *dest, uint32_t vectors, float step, VecF *peak) {
    VecF lanePeak = *peak;  // in a register: a store to dest could alias *peak
    VecI index = Iota(0);
    for (uint32_t vector = 0; vector < vectors; ++vector) {
        MixWindowedVector<kReach, kTrackPeak>(source, dest, vector * kLanes, index, step, lanePeak);
        index += kLanes;
    }
    *peak = lanePeak;
}

template <int32_t kReach, bool kTrackPeak>
uint32_t MixAllWindowed(const float *source, float *dest, int32_t count, uint32_t laneEnd,
                        float step, VecF *peak) {
    const uint32_t vectors = WindowedVectors<kReach>(count, laneEnd, step);
    MixWindowed<kReach, kTrackPeak>(source, dest, vectors, step, peak);
    return vectors * kLanes;
}

// The vectors whose lanes one window serves first (where the step allows: it
// must be finite and not negative for positions to never fall), the others
// vector by vector, the last samples (and any index from 2^31 on) in the
// scalar loop. With kTrackPeak the lanes also keep the running peak of what
// they store, as PeakLanes would keep it reading the samples back.
template <bool kHoldPastEnd, bool kTrackPeak>
float MixAndPeakLanes(const float *source, float *dest, int32_t count, uint32_t destCount,
                      float step) {
    VecF peak = Splat(0.0f);
    const uint32_t laneEnd = destCount < INT32_MAX ? destCount : INT32_MAX;
    uint32_t i = 0;
    if (step >= 0.0f && step <= FLT_MAX) {
        const int32_t reach = WindowReach(step, count);
        if (reach <= 1) {
            i = MixAllWindowed<WindowForReach(1), kTrackPeak>(source, dest, count, laneEnd, step,
                                                              &peak);
        } else if (reach <= 2) {
            i = MixAllWindowed<WindowForReach(2), kTrackPeak>(source, dest, count, laneEnd, step,
                                                              &peak);
        } else if (reach <= kMaxWindowReach) {
            i = MixAllWindowed<kMaxWindowReach, kTrackPeak>(source, dest, count, laneEnd, step,
                                                            &peak);
        }
    }
    const VecI last = SplatI(count - 1);
    const VecF end = Splat(static_cast<float>(count));
    for (; laneEnd - i >= kLanes; i += kLanes) {
        const VecF mixed = MixedVector<kHoldPastEnd>(source, dest, count, last, end, i, step);
        Store(dest + i, mixed);
        if (kTrackPeak) peak = RaisePeak(peak, Abs(mixed));
    }
    MixScalar<kHoldPastEnd>(source, dest, count, i, destCount, step);
    if (!kTrackPeak) return 0.0f;
    return PeakScalar(dest + i, static_cast<int32_t>(destCount - i), MergedPeak(peak));
}

template <bool kHoldPastEnd>
void MixLanes(const float *source, float *dest, int32_t count, uint32_t destCount, float step) {
    MixAndPeakLanes<kHoldPastEnd, false>(source, dest, count, destCount, step);
}

inline float MixInsidePeakLanes(const float *source, float *dest, int32_t count, uint32_t destCount,
                                float step) {
    return MixAndPeakLanes<false, true>(source, dest, count, destCount, step);
}

}  // namespace QVX_SIMD_NS
}  // namespace simd
}  // namespace qvx

#endif
