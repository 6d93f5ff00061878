#include "FeedbackDelay.h"

#include <algorithm>

FeedbackDelay::FeedbackDelay(std::size_t delaySamples, float feedback, float damping)
    : line_(std::max<std::size_t>(delaySamples, 1), 0.0f), feedback_(feedback), damping_(damping)
{
}

float FeedbackDelay::processSample(float x)
{
    const float delayed = line_[position_];
    lowPassState_ += (1.0f - damping_) * (delayed - lowPassState_);
    line_[position_] = x + feedback_ * lowPassState_;
    position_ = (position_ + 1) % line_.size();
    return delayed;
}

std::vector<float> FeedbackDelay::wetLoop(const std::vector<float>& input)
{
    // Two passes: after the first, the line holds the echoes of the loop's end, which the
    // second pass then carries over the start. With feedback below 1 those tails die away
    // long before a third pass could add anything.
    for (float s : input)
        processSample(s);
    std::vector<float> wet(input.size());
    std::transform(input.begin(), input.end(), wet.begin(), [this](float s) { return processSample(s); });
    return wet;
}
