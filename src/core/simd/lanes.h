// Vector lanes for the kernels, over the compiler's vector extensions. The
// including file names the form it builds: QVX_SIMD_NS (a namespace of its
// own, so that code compiled for one instruction set is never linked in
// place of another's) and QVX_SIMD_LANES (floats per vector).
//
// Only operations that round exactly like their scalar counterparts are
// offered: element-wise add, subtract, multiply and divide, exact integer
// conversions, comparisons and bitwise selection.
#ifndef QVX_CORE_SIMD_LANES_H
#define QVX_CORE_SIMD_LANES_H

#if !defined(QVX_SIMD_NS) || !defined(QVX_SIMD_LANES)
#error "define QVX_SIMD_NS and QVX_SIMD_LANES before including simd/lanes.h"
#endif

#include <float.h>
#include <stdint.h>
#include <string.h>

#if defined(__SSE2__)
#include <immintrin.h>
#endif
#if defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace qvx {
namespace simd {
namespace QVX_SIMD_NS {

constexpr int32_t kLanes = QVX_SIMD_LANES;

typedef float VecF __attribute__((vector_size(kLanes * sizeof(float))));
typedef int32_t VecI __attribute__((vector_size(kLanes * sizeof(int32_t))));  // also masks: -1 or 0

// Unaligned accesses go through memcpy, which compiles to one vector move.
inline VecF Load(const float *p) {
    VecF v;
    memcpy(&v, p, sizeof v);
    return v;
}
inline void Store(float *p, VecF v) { memcpy(p, &v, sizeof v); }

// The first n lanes (all of them for n >= kLanes), for a span's last block:
// the lanes past its end are zero on loading and are not stored.
inline VecF LoadUpTo(const float *p, int32_t n) {
    if (n >= kLanes) return Load(p);
    VecF v = {};
    memcpy(&v, p, static_cast<size_t>(n) * sizeof(float));
    return v;
}
inline void StoreUpTo(float *p, VecF v, int32_t n) {
    if (n >= kLanes) {
        Store(p, v);
    } else {
        memcpy(p, &v, static_cast<size_t>(n) * sizeof(float));
    }
}

// Lane by lane: adding x to zeros would turn -0 into +0.
inline VecF Splat(float x) {
    VecF v;
    for (int32_t k = 0; k < kLanes; ++k) v[k] = x;
    return v;
}
inline VecI SplatI(int32_t x) {
    VecI v;
    for (int32_t k = 0; k < kLanes; ++k) v[k] = x;
    return v;
}

// first, first + 1, ... first + kLanes - 1
inline VecI Iota(int32_t first) {
    VecI v;
    for (int32_t k = 0; k < kLanes; ++k) v[k] = k;
    return v + first;
}

// Same-size vector casts reinterpret the bits.
inline VecF Bits(VecI v) { return (VecF)v; }
inline VecI Bits(VecF v) { return (VecI)v; }

inline VecF ToFloat(VecI v) { return __builtin_convertvector(v, VecF); }
// Truncation toward zero; every lane must lie inside the int32 range.
inline VecI TruncToInt(VecF v) { return __builtin_convertvector(v, VecI); }

inline VecF Abs(VecF v) { return Bits(Bits(v) & 0x7fffffff); }
inline VecF Select(VecI mask, VecF ifSet, VecF ifClear) {
    return Bits((mask & Bits(ifSet)) | (~mask & Bits(ifClear)));
}
inline VecI Select(VecI mask, VecI ifSet, VecI ifClear) {
    return (mask & ifSet) | (~mask & ifClear);
}

// Lanes whose magnitude is at most FLT_MAX: false for infinities and NaN.
inline VecI IsFinite(VecF v) { return Abs(v) <= Splat(FLT_MAX); }

// peak < x ? x : peak in every lane, so a NaN x leaves the peak.
inline VecF RaisePeak(VecF peak, VecF x) {
#if defined(__AVX__) && QVX_SIMD_LANES == 8
    return _mm256_max_ps(x, peak);  // x > peak ? x : peak, peak when either is NaN
#elif defined(__SSE2__) && QVX_SIMD_LANES == 4
    return _mm_max_ps(x, peak);
#else
    return Select(peak < x, x, peak);
#endif
}

inline bool AllSet(VecI mask) {
#if defined(__AVX__) && QVX_SIMD_LANES == 8
    return _mm256_movemask_ps(Bits(mask)) == 0xff;
#elif defined(__SSE2__) && QVX_SIMD_LANES == 4
    return _mm_movemask_ps(Bits(mask)) == 0xf;
#else
    int32_t all = -1;
    for (int32_t k = 0; k < kLanes; ++k) all &= mask[k];
    return all != 0;
#endif
}

inline bool AnySet(VecI mask) {
#if defined(__AVX__) && QVX_SIMD_LANES == 8
    return _mm256_movemask_ps(Bits(mask)) != 0;
#elif defined(__SSE2__) && QVX_SIMD_LANES == 4
    return _mm_movemask_ps(Bits(mask)) != 0;
#else
    int32_t any = 0;
    for (int32_t k = 0; k < kLanes; ++k) any |= mask[k];
    return any != 0;
#endif
}

// source[index[k]] in lane k.
inline VecF Gather(const float *source, VecI index) {
    VecF v;
    for (int32_t k = 0; k < kLanes; ++k) v[k] = source[index[k]];
    return v;
}

// Lane 0 of v in every lane.
inline VecI FirstLaneEverywhere(VecI v) {
#if QVX_SIMD_LANES == 4
    return __builtin_shufflevector(v, v, 0, 0, 0, 0);
#else
    return __builtin_shufflevector(v, v, 0, 0, 0, 0, 0, 0, 0, 0);
#endif
}

// Pairs from a window of the source that starts at the first lane's index:
// source[index[k]] in *at and source[index[k] + 1] in *next, for indices from
// first (lane 0's index, in every lane) to first + kReach, reading
// WindowLength<kReach>() floats from window = source + first on.
// kMaxWindowReach is the farthest reach this form serves, WindowForReach(r)
// the reach of the window built to serve r.
#if defined(__AVX2__) && QVX_SIMD_LANES == 8
constexpr int32_t kMaxWindowReach = 6;  // one vector of samples, permuted
constexpr bool kPermutesWholeWindow = true;
constexpr int32_t WindowForReach(int32_t) { return kMaxWindowReach; }
template <int32_t kReach>
constexpr int32_t WindowLength() {
    return 8;
}
#elif defined(__ARM_NEON) && QVX_SIMD_LANES == 4
constexpr int32_t kMaxWindowReach = 6;  // a table of one vector of samples or of two
constexpr bool kPermutesWholeWindow = false;
constexpr int32_t WindowForReach(int32_t reach) { return reach <= 2 ? 2 : kMaxWindowReach; }
template <int32_t kReach>
constexpr int32_t WindowLength() {
    return kReach <= 2 ? 4 : 8;
}
#else
constexpr int32_t kMaxWindowReach = 3;  // selections, one more per sample of reach
constexpr bool kPermutesWholeWindow = false;
constexpr int32_t WindowForReach(int32_t reach) { return reach; }
template <int32_t kReach>
constexpr int32_t WindowLength() {
    return kReach + 2 > 4 ? kReach + 2 : 4;
}
#endif

#if !(defined(__AVX2__) && QVX_SIMD_LANES == 8) && !(defined(__ARM_NEON) && QVX_SIMD_LANES == 4)
// Lane kLane of v in every lane.
template <int32_t kLane>
inline VecF Broadcast(VecF v) {
    static_assert(kLanes == 4, "the selections serve four lanes");
#if defined(__SSE2__)
    // Into a register of its own, where shufps would overwrite its source.
    return (VecF)_mm_shuffle_epi32((__m128i)v, kLane * 0x55);
#else
    return __builtin_shufflevector(v, v, kLane, kLane, kLane, kLane);
#endif
}

#if defined(__SSE2__)
// Window samples kO0 .. kO3 in the lanes of *at, the ones after them in *next.
template <int32_t kO0, int32_t kO1, int32_t kO2, int32_t kO3>
inline void ShuffleWindow(VecF samples, VecF *at, VecF *next) {
    static_assert(kO0 < 3 && kO1 < 3 && kO2 < 3 && kO3 < 3, "the window holds four samples");
    constexpr int32_t kAt = kO0 | (kO1 << 2) | (kO2 << 4) | (kO3 << 6);
    *at = (VecF)_mm_shuffle_epi32((__m128i)samples, kAt);
    *next = (VecF)_mm_shuffle_epi32((__m128i)samples, kAt + 0x55);  // each offset plus one
}

// For a reach of one sample, the lanes that reach first + 1 follow the ones
// that do not (positions never fall): four patterns, each two fixed shuffles,
// cheaper than the selections. (For a reach of two, the ten patterns' branch
// costs more than the selections save.) Returns false for any other pattern.
inline bool PairsOfOneStep(VecF samples, VecI index, VecI first, VecF *at, VecF *next) {
    switch (_mm_movemask_ps(Bits(index > first))) {
        case 0x0: ShuffleWindow<0, 0, 0, 0>(samples, at, next); return true;
        case 0x8: ShuffleWindow<0, 0, 0, 1>(samples, at, next); return true;
        case 0xc: ShuffleWindow<0, 0, 1, 1>(samples, at, next); return true;
        case 0xe: ShuffleWindow<0, 1, 1, 1>(samples, at, next); return true;
        default: return false;
    }
}
#endif

// Over the lanes whose index reaches first + kOffset, window samples kOffset
// and kOffset + 1 (past holds sample 4 in every lane); then the farther ones.
// Where no lane reaches kOffset none reaches farther: the branch skips the
// rest, and on a steady step it follows a short repeating pattern.
template <int32_t kOffset, int32_t kReach>
inline void PickFromWindow(VecF samples, VecF past, VecI index, VecI first, VecF *at, VecF *next) {
    if constexpr (kOffset <= kReach) {
        const VecI reaches = index > first + (kOffset - 1);
        if (!AnySet(reaches)) return;
        *at = Select(reaches, Broadcast<kOffset>(samples), *at);
        if constexpr (kOffset + 1 < kLanes) {
            *next = Select(reaches, Broadcast<kOffset + 1>(samples), *next);
        } else {
            *next = Select(reaches, past, *next);
        }
        PickFromWindow<kOffset + 1, kReach>(samples, past, index, first, at, next);
    }
}
#endif

template <int32_t kReach>
inline void PairsFromWindow(const float *window, VecI index, VecI first, VecF *at, VecF *next) {
    static_assert(kReach >= 1 && kReach <= kMaxWindowReach, "no window of that reach");
#if defined(__AVX2__) && QVX_SIMD_LANES == 8
    const VecI offset = index - first;
    const __m256 samples = _mm256_loadu_ps(window);
    *at = _mm256_permutevar8x32_ps(samples, (__m256i)offset);
    *next = _mm256_permutevar8x32_ps(samples, (__m256i)(offset + 1));
#elif defined(__ARM_NEON) && QVX_SIMD_LANES == 4
    // Byte indices of each lane's sample in the table: 4 * offset + 0 .. 3.
    const VecI bytes = (index - first) * 0x04040404 + 0x03020100;
    const uint8x16_t atBytes = (uint8x16_t)bytes, nextBytes = (uint8x16_t)(bytes + 0x04040404);
    if constexpr (kReach <= 2) {
        const uint8x16_t table = vld1q_u8(reinterpret_cast<const uint8_t *>(window));
        *at = (VecF)vqtbl1q_u8(table, atBytes);
        *next = (VecF)vqtbl1q_u8(table, nextBytes);
    } else {
        const uint8x16x2_t table = vld1q_u8_x2(reinterpret_cast<const uint8_t *>(window));
        *at = (VecF)vqtbl2q_u8(table, atBytes);
        *next = (VecF)vqtbl2q_u8(table, nextBytes);
    }
#else
    // No variable permute (SSE2): a reach of one takes the fixed shuffles of
    // its pattern; otherwise each lane selects the broadcast of its sample by
    // comparing its index, bit for bit.
    const VecF samples = Load(window);
#if defined(__SSE2__)
    if (kReach == 1 && PairsOfOneStep(samples, index, first, at, next)) return;
#endif
    const VecF past = kReach + 1 < kLanes ? samples : Splat(window[kReach + 1]);
    *at = Broadcast<0>(samples);
    *next = Broadcast<1>(samples);
    PickFromWindow<1, kReach>(samples, past, index, first, at, next);
#endif
}

// source[index[k]] in *at and source[index[k] + 1] in *next, for indices
// with index + 1 < count. Where the form permutes a whole vector of samples
// in one step (AVX2), indices that one window from the first lane's covers
// are served by it; the other forms load lane by lane here, which costs them
// less than testing for a window on each vector (their windows pay off in
// the mixer's runs of vectors known to fit).
inline void GatherPairs(const float *source, int32_t count, VecI index, VecF *at, VecF *next) {
    const int32_t first = index[0];
    const VecI offset = index - first;
    if (kPermutesWholeWindow && first <= count - WindowLength<kMaxWindowReach>() &&
        AllSet((offset >= 0) & (offset <= kMaxWindowReach))) {
        PairsFromWindow<kMaxWindowReach>(source + first, index, FirstLaneEverywhere(index), at, next);
        return;
    }
    for (int32_t k = 0; k < kLanes; ++k) {
        (*at)[k] = source[index[k]];
        (*next)[k] = source[index[k] + 1];
    }
}

}  // namespace QVX_SIMD_NS
}  // namespace simd
}  // namespace qvx

#endif
