#include "playback/sample_pick.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORVANE_BYTE_SHUFFLE 1
#endif

namespace {

bool ShuffleAllowed = true;

// Four samples at a time on four positions of their own, so the loads overlap.
uint32_t PickOneByOne(int8_t* __restrict out, int count, const int8_t* __restrict bytes, uint32_t at,
                      uint32_t increment) {
    const uint32_t fourSteps = 4 * increment;
    uint32_t at0 = at;
    uint32_t at1 = at + increment;
    uint32_t at2 = at1 + increment;
    uint32_t at3 = at2 + increment;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        out[i] = bytes[at0 >> 8];
        out[i + 1] = bytes[at1 >> 8];
        out[i + 2] = bytes[at2 >> 8];
        out[i + 3] = bytes[at3 >> 8];
        at0 += fourSteps;
        at1 += fourSteps;
        at2 += fourSteps;
        at3 += fourSteps;
    }
    for (; i < count; ++i) {
        out[i] = bytes[at0 >> 8];
        at0 += increment;
    }
    return at0;
}

#ifdef ORVANE_BYTE_SHUFFLE

bool CpuCanShuffle() {
    static const bool can = __builtin_cpu_supports("ssse3");
    return can;
}

// Blocks of Samples output samples, each read from one 16-byte window of the sample with a
// byte shuffle. The window starts at the block's first position, and every later position
// of the block lies within 15 bytes of it: (fraction + j * increment) >> 8 <= 15 for j below
// Samples, which the caller guarantees by the increment. Stops before a window would pass
// the end of the block. Returns the samples done; at moves on by as many.
template <int Samples>
__attribute__((target("ssse3"))) int PickByWindows(int8_t* out, int count, const int8_t* bytes,
                                                   uint32_t blockBytes, uint32_t& at, uint32_t increment) {
    static_assert(Samples == 4 || Samples == 8 || Samples == 16 || Samples == 32);
    const __m128i step = _mm_set1_epi16(static_cast<short>(increment));
    const __m128i lowSteps = _mm_mullo_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), step);
    const __m128i highSteps = _mm_mullo_epi16(_mm_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15), step);
    const __m128i sixteenSteps = _mm_slli_epi16(step, 4);
    const uint32_t blockStep = Samples * increment;
    int done = 0;
    uint32_t position = at;
    for (; done + Samples <= count && (position >> 8) + 16 <= blockBytes; done += Samples) {
        const __m128i fraction = _mm_set1_epi16(static_cast<short>(position & 0xFF));
        const __m128i low = _mm_srli_epi16(_mm_add_epi16(lowSteps, fraction), 8);
        const __m128i high =
            Samples >= 16 ? _mm_srli_epi16(_mm_add_epi16(highSteps, fraction), 8) : _mm_setzero_si128();
        const __m128i offsets = _mm_packus_epi16(low, high);
        const __m128i window = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + (position >> 8)));
        const __m128i picked = _mm_shuffle_epi8(window, offsets);
        if constexpr (Samples == 32) {
            // The second sixteen from the same window.
            const __m128i later = _mm_add_epi16(fraction, sixteenSteps);
            const __m128i laterOffsets = _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(lowSteps, later), 8),
                                                          _mm_srli_epi16(_mm_add_epi16(highSteps, later), 8));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done), picked);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done + 16),
                             _mm_shuffle_epi8(window, laterOffsets));
        } else if constexpr (Samples == 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done), picked);
        } else if constexpr (Samples == 8) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + done), picked);
        } else {
            const int word = _mm_cvtsi128_si32(picked);
            __builtin_memcpy(out + done, &word, 4);
        }
        position += blockStep;
    }
    at = position;
    return done;
}

#endif

}  // namespace

void UseByteShuffle(bool on) {
    ShuffleAllowed = on;
}

uint32_t PickBytes(int8_t* out, int count, const int8_t* bytes, uint32_t blockBytes, uint32_t at,
                   uint32_t increment) {
    int done = 0;
#ifdef ORVANE_BYTE_SHUFFLE
    // The largest block whose positions all fit one window: 255 + (Samples - 1) * increment
    // stays at or below 15 * 256 + 255.
    if (ShuffleAllowed && CpuCanShuffle()) {
        if (increment <= 123)
            done = PickByWindows<32>(out, count, bytes, blockBytes, at, increment);
        else if (increment <= 256)
            done = PickByWindows<16>(out, count, bytes, blockBytes, at, increment);
        else if (increment <= 548)
            done = PickByWindows<8>(out, count, bytes, blockBytes, at, increment);
        else if (increment <= 1280)
            done = PickByWindows<4>(out, count, bytes, blockBytes, at, increment);
    }
#else
    (void)blockBytes;  // only the windows need the block's length
#endif
    return PickOneByOne(out + done, count - done, bytes, at, increment);
}
