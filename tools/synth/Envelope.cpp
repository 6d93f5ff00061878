#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kLn1000 = 6.907755278982137;  // -60 dB as a natural-log amplitude ratio
}

Envelope::Envelope(double attackSeconds, double decaySeconds, double sustainLevel, double releaseSeconds)
    : attack_(std::max(attackSeconds, 1e-4)), decay_(std::max(decaySeconds, 1e-4)),
      sustain_(std::clamp(sustainLevel, 0.0, 1.0)), release_(std::max(releaseSeconds, 1e-4))
{
}

double Envelope::strike(double t, double t60)
{
    return t < 0.0 ? 0.0 : std::exp(-kLn1000 * t / t60);
}

double Envelope::levelWhileHeld(double t) const
{
    if (t < attack_)
        return t / attack_;
    return sustain_ + (1.0 - sustain_) * strike(t - attack_, decay_);
}

double Envelope::level(double t, double gateSeconds) const
{
    if (t < 0.0)
        return 0.0;
    if (t < gateSeconds)
        return levelWhileHeld(t);
    const double atRelease = levelWhileHeld(gateSeconds);
    const double sinceRelease = t - gateSeconds;
    if (sinceRelease >= release_)
        return 0.0;
    // The exponential never reaches zero by itself; the linear factor lands it exactly on zero
    // at the end of the release so a rendered voice ends in silence, not a tiny step.
    return atRelease * strike(sinceRelease, release_) * (1.0 - sinceRelease / release_);
}
