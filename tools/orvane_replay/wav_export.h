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

// Writes headless::CapturedAudio() to path; false when the file cannot be written.
bool WriteCapturedWav(const std::string& path);
