#pragma once

#include <cstddef>
#include <vector>

// An echo with a darkening feedback path, like tape: each repeat loses some treble, so the
// echoes sit behind the dry sound instead of competing with it.
class FeedbackDelay {
public:
    FeedbackDelay(std::size_t delaySamples, float feedback, float damping);

    // Returns only the wet signal for a buffer that loops: the echoes of the loop's end are
    // heard at its start, exactly as they would be on the second time round.
    std::vector<float> wetLoop(const std::vector<float>& input);

private:
    float processSample(float x);

    std::vector<float> line_;
    std::size_t position_ = 0;
    float feedback_;
    float damping_;
    float lowPassState_ = 0.0f;
};
