/*
 * Turns sound captured at changing sample rates into a WAV file with a single rate. The rate
 * segments are first cut to spans that fit the samples, the span with the most samples sets the
 * output rate, and the spans are then brought to it in order by repeating or skipping samples, so
 * no new sample values arise. The whole result is built in memory before the file is opened, and a
 * failed write leaves its reason in the caller's string.
 */
#include "orvane_replay/wav_export.h"

#include "playback/wav_file.h"

namespace {

// The speaker's and the Covox's rate, for a run that never set one.
constexpr uint32_t DefaultNumerator = 1193182;
constexpr uint32_t DefaultDenominator = 72;

struct Span {
    size_t first;
    size_t count;
    uint64_t numerator;
    uint64_t denominator;
};

std::vector<Span> Spans(size_t total, const std::vector<headless::RateSegment>& segments) {
    std::vector<Span> spans;
    for (size_t i = 0; i < segments.size(); ++i) {
        const size_t first = std::min(segments[i].firstSample, total);
        // A segment lasts until the next one starts, the last until the samples end. Starts 0,
        // 100, 100 with 250 samples give 0..99 and 100..249; the empty middle one is dropped.
        const size_t end = i + 1 < segments.size() ? std::min(segments[i + 1].firstSample, total) : total;
        if (end <= first || segments[i].numerator == 0 || segments[i].denominator == 0) continue;
        spans.push_back({first, end - first, segments[i].numerator, segments[i].denominator});
    }
    // Without a usable segment, all samples count as one span at the default rate, which rounds to
    // 16572 Hz.
    if (spans.empty() && total > 0) spans.push_back({0, total, DefaultNumerator, DefaultDenominator});
    return spans;
}

}  // namespace

std::vector<uint8_t> ResampleToOneRate(const std::vector<uint8_t>& samples,
                                       const std::vector<headless::RateSegment>& segments, uint32_t& rateHz) {
    const std::vector<Span> spans = Spans(samples.size(), segments);
    uint64_t outNumerator = DefaultNumerator;
    uint64_t outDenominator = DefaultDenominator;
    size_t longest = 0;
    for (const Span& s : spans) {
        // Length is counted in samples, not time, and on a tie the earlier span wins.
        if (s.count > longest) {
            longest = s.count;
            outNumerator = s.numerator;
            outDenominator = s.denominator;
        }
    }
    rateHz = static_cast<uint32_t>((outNumerator + outDenominator / 2) / outDenominator);

    std::vector<uint8_t> out;
    for (const Span& s : spans) {
        // Output samples for this span: its duration at the output rate.
        // count / (sn / sd) seconds * (on / od) = count * sd * on / (sn * od); rates of about
        // 10^6 / 10^2 keep these products far inside 64 bits.
        const uint64_t scaleUp = s.denominator * outNumerator;
        const uint64_t scaleDown = s.numerator * outDenominator;
        // Adding half the divisor rounds to nearest. 100 samples at 10000 Hz going to 20000 Hz
        // become 200, and k / 2 below picks each source sample twice.
        const size_t outCount = static_cast<size_t>((s.count * scaleUp + scaleDown / 2) / scaleDown);
        for (size_t k = 0; k < outCount; ++k) {
            size_t source = static_cast<size_t>(k * scaleDown / scaleUp);
            if (source >= s.count) source = s.count - 1;
            out.push_back(samples[s.first + source]);
        }
    }
    return out;
}

bool WriteSamplesWav(const std::string& path, const std::vector<uint8_t>& samples,
                     const std::vector<headless::RateSegment>& segments, std::string& errorText) {
    uint32_t rateHz = 0;
    const std::vector<uint8_t> oneRate = ResampleToOneRate(samples, segments, rateHz);
    WavFile wav;
    if (WavOpen(wav, path, rateHz, platform::Durability::Remakeable) &&
        WavWrite(wav, oneRate.data(), oneRate.size()) && WavCommit(wav))
        return true;
    errorText = WavErrorText(wav);
    WavAbort(wav);
    return false;
}

bool WriteCapturedWav(const std::string& path, std::string& errorText) {
    return WriteSamplesWav(path, headless::CapturedAudio(), headless::CapturedRates(), errorText);
}
