#ifndef KVMATERIALS_SRC_DETAIL_KVPROCESSOR_H
#define KVMATERIALS_SRC_DETAIL_KVPROCESSOR_H

// What the library asks of the processor, in one place. Each part has a portable form, and an
// SSE2 form that the same code uses where the compiler targets SSE2, unless
// KVMATERIALS_PORTABLE is defined (CMake: KVMATERIALS_SIMD=portable). The two forms of a
// part have the same members and give the same results (tests/processor_test.cpp). Internal
// to the library; header-only, so that the calls inline.

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(KVMATERIALS_PORTABLE)
#define KVMATERIALS_SSE2 1
#include <emmintrin.h>
#endif

#define KV_KERNEL [[gnu::always_inline]] inline

namespace Nelvar::Kivo::Materials::detail {

// Two doubles side by side, with the arithmetic of each (IEEE double operations in the current
// rounding mode) and comparisons that give a mask of two lanes.
struct PortablePair {
  struct Mask {
    bool low, high;
    KV_KERNEL friend Mask operator&(Mask a, Mask b) { return {a.low && b.low, a.high && b.high}; }
    // Whether both lanes are set.
    KV_KERNEL bool All() const { return low && high; }
  };

  double low, high;

  KV_KERNEL static PortablePair Load(const double* p) { return {p[0], p[1]}; }
  KV_KERNEL static PortablePair Splat(double x) { return {x, x}; }
  KV_KERNEL static Mask True() { return {true, true}; }

  KV_KERNEL friend PortablePair operator+(PortablePair a, PortablePair b) {
    return {a.low + b.low, a.high + b.high};
  }
  KV_KERNEL friend PortablePair operator-(PortablePair a, PortablePair b) {
    return {a.low - b.low, a.high - b.high};
  }
  KV_KERNEL friend PortablePair operator*(PortablePair a, PortablePair b) {
    return {a.low * b.low, a.high * b.high};
  }
  // The magnitudes: the sign bits cleared.
  KV_KERNEL friend PortablePair Abs(PortablePair a) { return {Clear(a.low), Clear(a.high)}; }
  // a < b lane by lane; false for a NaN.
  KV_KERNEL friend Mask operator<(PortablePair a, PortablePair b) {
    return {a.low < b.low, a.high < b.high};
  }
  // The bits of a lane.
  KV_KERNEL std::uint64_t LowBits() const { return Bits(low); }
  KV_KERNEL std::uint64_t HighBits() const { return Bits(high); }

 private:
  KV_KERNEL static std::uint64_t Bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
  }
  KV_KERNEL static double Clear(double x) {
    const std::uint64_t b = Bits(x) & 0x7FFFFFFFFFFFFFFFu;
    double y;
    std::memcpy(&y, &b, sizeof y);
    return y;
  }
};

#ifdef KVMATERIALS_SSE2
struct Sse2Pair {
  struct Mask {
    __m128d bits;
    KV_KERNEL friend Mask operator&(Mask a, Mask b) { return {_mm_and_pd(a.bits, b.bits)}; }
    KV_KERNEL bool All() const { return _mm_movemask_pd(bits) == 3; }
  };

  __m128d v;

  KV_KERNEL static Sse2Pair Load(const double* p) { return {_mm_loadu_pd(p)}; }
  KV_KERNEL static Sse2Pair Splat(double x) { return {_mm_set1_pd(x)}; }
  KV_KERNEL static Mask True() { return {_mm_castsi128_pd(_mm_set1_epi32(-1))}; }

  KV_KERNEL friend Sse2Pair operator+(Sse2Pair a, Sse2Pair b) { return {_mm_add_pd(a.v, b.v)}; }
  KV_KERNEL friend Sse2Pair operator-(Sse2Pair a, Sse2Pair b) { return {_mm_sub_pd(a.v, b.v)}; }
  KV_KERNEL friend Sse2Pair operator*(Sse2Pair a, Sse2Pair b) { return {_mm_mul_pd(a.v, b.v)}; }
  KV_KERNEL friend Sse2Pair Abs(Sse2Pair a) {
    return {_mm_and_pd(a.v, _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF)))};
  }
  KV_KERNEL friend Mask operator<(Sse2Pair a, Sse2Pair b) { return {_mm_cmplt_pd(a.v, b.v)}; }
  KV_KERNEL std::uint64_t LowBits() const {
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_castpd_si128(v)));
  }
  KV_KERNEL std::uint64_t HighBits() const {
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_castpd_si128(_mm_unpackhi_pd(v, v))));
  }
};

typedef Sse2Pair Pair;
#else
typedef PortablePair Pair;
#endif

// Which of the 16 bytes at p are one of a, b, c and d: bit i of the mask for p[i]. All 16
// must be readable. How the record reader finds the bounds of a record: it walks the bits,
// and loads the next 16 bytes only when they are spent.
struct PortableBytes {
  KV_KERNEL static unsigned Mask16(const char* p, char a, char b, char c, char d) {
    unsigned mask = 0;
    for (unsigned i = 0; i < 16; ++i) {
      const char x = p[i];
      mask |= static_cast<unsigned>(x == a || x == b || x == c || x == d) << i;
    }
    return mask;
  }
};

#ifdef KVMATERIALS_SSE2
struct Sse2Bytes {
  KV_KERNEL static unsigned Mask16(const char* p, char a, char b, char c, char d) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(a)),
                                                    _mm_cmpeq_epi8(bytes, _mm_set1_epi8(b))),
                                       _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)),
                                                    _mm_cmpeq_epi8(bytes, _mm_set1_epi8(d))));
    return static_cast<unsigned>(_mm_movemask_epi8(found));
  }
};

typedef Sse2Bytes Bytes;
#else
typedef PortableBytes Bytes;
#endif

// The floating-point environment that computed values depend on, as a number that changes
// when it changes. With SSE2, which does the library's arithmetic there: MXCSR's rounding,
// flush-to-zero and denormals-are-zero bits. The portable form sees the rounding mode alone,
// by arithmetic on operands the compiler cannot know (a call of std::fegetround costs more):
// bit 0 is set when 1 + 2^-60 rounds up, bit 1 when -1 - 2^-60 rounds down, bit 2 when
// 1 + 0.75 ulp rounds down (towards zero, or downwards).
#ifdef KVMATERIALS_SSE2
KV_KERNEL unsigned FloatEnvironment() {
  return _mm_getcsr() & 0xE040u;
}
KV_KERNEL bool RoundsToNearest(unsigned environment) {
  return (environment & 0x6000u) == 0;
}
#else
struct FloatProbe {
  double one;            // 1
  double tiny;           // 2^-60
  double threeQuarters;  // 0.75 * 2^-52
};
extern volatile FloatProbe kFloatProbe;

KV_KERNEL unsigned FloatEnvironment() {
  const double one = kFloatProbe.one, tiny = kFloatProbe.tiny;
  const double threeQuarters = kFloatProbe.threeQuarters;
  return static_cast<unsigned>(one + tiny != one) |
         static_cast<unsigned>(-one - tiny != -one) << 1 |
         static_cast<unsigned>(one + threeQuarters == one) << 2;
}
KV_KERNEL bool RoundsToNearest(unsigned environment) {
  return environment == 0;
}
#endif

}  // namespace Nelvar::Kivo::Materials::detail

#undef KV_KERNEL

#endif  // KVMATERIALS_SRC_DETAIL_KVPROCESSOR_H
