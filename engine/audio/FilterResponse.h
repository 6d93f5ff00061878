#pragma once
// The magnitude of resonant two-pole filters at one frequency, used to set OpenAL's shelf
// filters (which take a gain at a fixed reference frequency instead of a cutoff).
namespace eng::filter_response {

// OpenAL Soft's reference frequencies of its low- and high-pass shelves.
inline constexpr float kLowPassReferenceHz = 5000.0f;
inline constexpr float kHighPassReferenceHz = 250.0f;

// |H(f)| of a two-pole low-pass with that cutoff and resonance, capped at 1 (OpenAL's gains
// cannot boost).
float lowPassGain(float frequency, float cutoff, float q);
float highPassGain(float frequency, float cutoff, float q);

}  // namespace eng::filter_response
