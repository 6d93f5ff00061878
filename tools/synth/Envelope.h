#pragma once

// Attack-decay-sustain-release as a function of time rather than a running state, so a voice
// can be rendered from any offset and its total length is known before rendering.
// Decay and release times are times to fall by 60 dB, the way a player hears "how long it
// rings", not filter time constants.
class Envelope {
public:
    Envelope(double attackSeconds, double decaySeconds, double sustainLevel, double releaseSeconds);

    // Level at time t after note-on for a note held for gateSeconds.
    double level(double t, double gateSeconds) const;
    double totalSeconds(double gateSeconds) const { return gateSeconds + release_; }

    // Exponential fall from 1 reaching -60 dB at t60: the shape of anything struck.
    static double strike(double t, double t60);

private:
    double levelWhileHeld(double t) const;

    double attack_;
    double decay_;
    double sustain_;
    double release_;
};
