// The sound a headless run captured, as an 8-bit unsigned mono WAV file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

// The samples at one rate: the longest segment's rate, the others held (repeated or skipped)
// to it. rateHz receives that rate, rounded to whole hertz.
std::vector<uint8_t> ResampleToOneRate(const std::vector<uint8_t>& samples,
                                       const std::vector<headless::RateSegment>& segments, uint32_t& rateHz);

// Writes samples, captured at the rates of segments, to path at one rate, byte for byte as the
// stream carried them; false when the file cannot be written, and errorText says why.
bool WriteSamplesWav(const std::string& path, const std::vector<uint8_t>& samples,
                     const std::vector<headless::RateSegment>& segments, std::string& errorText);

// The same for headless::CapturedAudio().
bool WriteCapturedWav(const std::string& path, std::string& errorText);
