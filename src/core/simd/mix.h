// Resampling mixer: linear interpolation of a source, added into the
// destination. Destination sample i sits at source position i * step; no
// half-sample offset, no anti-alias filter when going down.
#ifndef QVX_CORE_SIMD_MIX_H
#define QVX_CORE_SIMD_MIX_H

#include "core/simd/lanes.h"
#include "core/simd/peak_divide.h"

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
// With kTrackPeak the lanes also keep the running peak of what they store,
// as PeakLanes would keep it reading the samples back.
template <bool kHoldPastEnd, bool kTrackPeak>
float MixAndPeakLanes(const float *source, float *dest, int32_t count, uint32_t destCount,
                      float step) {
    const VecI last = SplatI(count - 1);
    const VecF end = Splat(static_cast<float>(count));
    const VecF zero = Splat(0.0f);
    VecF peak = zero;
    const uint32_t laneEnd = destCount < INT32_MAX ? destCount : INT32_MAX;
    uint32_t i = 0;
    for (; laneEnd - i >= kLanes; i += kLanes) {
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
        const VecF mixed = Load(dest + i) + value;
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
