#include "MenuMusic.h"

#include <string_view>
#include <vector>

#include "DrumKit.h"
#include "Instrument.h"
#include "NoteTable.h"
#include "Sequencer.h"

namespace {

constexpr double kBpm = 84.0;  // a sixteenth is exactly 7875 samples at 44.1 kHz: no drift
constexpr int kBars = 8;
constexpr double kSwing = 0.33;

struct ChordChange {
    int step;
    int lengthSteps;
    std::string_view voicing;  // rootless voicing for the piano, as jazz players comp
    std::string_view root;     // for the bass
    std::string_view fifth;
};

// Fmaj9 | Em9 A13 | Dm9 | Cm9 F13 | Bbmaj9 | Bbm6 | Am7 D7b9 | Gm9 C9 -- back to Fmaj9.
const std::vector<ChordChange>& progression()
{
    static const std::vector<ChordChange> changes = {
        {0, 16, "A3 C4 E4 G4", "F2", "C3"},     {16, 8, "G3 B3 D4 F#4", "E2", "B2"},
        {24, 8, "G3 B3 C#4 F#4", "A1", "E2"},   {32, 16, "F3 A3 C4 E4", "D2", "A2"},
        {48, 8, "Eb3 G3 Bb3 D4", "C2", "G2"},   {56, 8, "Eb3 A3 C4 D4", "F2", "C3"},
        {64, 16, "A3 C4 D4 F4", "Bb1", "F2"},   {80, 16, "Db3 F3 G3 Bb3", "Bb1", "F2"},
        {96, 8, "G3 C4 E4", "A1", "E2"},        {104, 8, "F#3 C4 Eb4", "D2", "A2"},
        {112, 8, "F3 A3 Bb3 D4", "G1", "D2"},   {120, 8, "E3 Bb3 D4", "C2", "G2"},
    };
    return changes;
}

struct MelodyNote {
    int step;
    int lengthSteps;
    std::string_view note;
};

const std::vector<MelodyNote>& melody()
{
    static const std::vector<MelodyNote> notes = {
        {4, 2, "A4"},   {6, 2, "C5"},   {8, 6, "E5"},    {14, 2, "D5"},  {16, 4, "D5"},  {20, 2, "B4"},
        {22, 2, "G4"},  {24, 4, "A4"},  {28, 4, "E5"},   {32, 6, "F5"},  {38, 2, "E5"},  {40, 4, "D5"},
        {44, 4, "A4"},  {48, 4, "G4"},  {52, 2, "Bb4"},  {54, 2, "D5"},  {56, 4, "C5"},  {60, 4, "A4"},
        {64, 2, "D5"},  {66, 2, "F5"},  {68, 8, "A5"},   {76, 4, "G5"},  {80, 4, "F5"},  {84, 4, "Db5"},
        {88, 6, "Bb4"}, {94, 2, "C5"},  {96, 4, "E5"},   {100, 2, "C5"}, {102, 2, "A4"}, {104, 4, "F#4"},
        {108, 4, "Eb5"}, {112, 6, "D5"}, {118, 2, "Bb4"}, {120, 4, "G4"}, {124, 4, "E4"},
    };
    return notes;
}

Patch electricPiano()
{
    // FM at ratio 1 with a fast-falling index: the bright tine strike that mellows into a
    // near-sine, the signature of a tine piano.
    Patch p;
    p.fmRatio = 1.0;
    p.fmIndex = 2.2;
    p.fmDecay = 0.9;
    p.amp = Envelope(0.004, 2.5, 0.0, 0.35);
    p.tremoloHz = 4.5;
    p.tremoloDepth = 0.15;
    p.level = 0.55;
    return p;
}

Patch vibraphone()
{
    // Ratio 4 puts the modulator on the bar's bright overtone; tremolo is the motor's fan.
    Patch p;
    p.fmRatio = 4.0;
    p.fmIndex = 1.1;
    p.fmDecay = 0.25;
    p.amp = Envelope(0.003, 1.8, 0.0, 0.5);
    p.tremoloHz = 5.5;
    p.tremoloDepth = 0.3;
    p.level = 0.5;
    return p;
}

Patch roundBass()
{
    Patch p;
    p.waveform = Waveform::Triangle;
    p.subOctaveLevel = 0.0;
    p.cutoffHz = 500.0;
    p.cutoffEnvOctaves = 1.5;
    p.cutoffEnvDecay = 0.25;
    p.amp = Envelope(0.006, 1.2, 0.5, 0.12);
    p.level = 0.6;
    return p;
}

Patch warmPad()
{
    Patch p;
    p.waveform = Waveform::Saw;
    p.unison = 3;
    p.detuneCents = 14.0;
    p.cutoffHz = 700.0;
    p.resonance = 0.8;
    p.amp = Envelope(0.8, 1.0, 0.8, 1.2);
    p.level = 0.22;
    return p;
}

void addChords(Sequencer& seq, Instrument& piano, Instrument& pad)
{
    for (const auto& change : progression()) {
        const auto notes = NoteTable::chord(change.voicing);
        seq.playChord(pad, notes, change.step, change.lengthSteps - 1, 0.8f);
        // Comp: a long chord on the change, and a lighter push on the "and" a beat later
        // when the chord lasts a whole bar.
        seq.playChord(piano, notes, change.step, 5, 0.85f, 0.12f);
        if (change.lengthSteps == 16)
            seq.playChord(piano, notes, change.step + 10 + kSwing, 3, 0.55f, 0.12f);
    }
}

void addBass(Sequencer& seq, Instrument& bass)
{
    // Root and fifth on the beats, then a chromatic approach into the next root: the
    // simplest bass line that still walks.
    const auto& changes = progression();
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const auto& change = changes[i];
        const auto& next = changes[(i + 1) % changes.size()];
        const int root = NoteTable::midi(change.root);
        const int fifth = NoteTable::midi(change.fifth);
        const int nextRoot = NoteTable::midi(next.root);
        const int approach = nextRoot + (nextRoot > root ? -1 : 1);
        if (change.lengthSteps == 16) {
            seq.play(bass, root, change.step, 3.5, 0.95f, 0.0f);
            seq.play(bass, fifth, change.step + 4, 3.5, 0.8f, 0.0f);
            seq.play(bass, root + 12, change.step + 8, 3.5, 0.8f, 0.0f);
            seq.play(bass, approach, change.step + 12, 3.5, 0.75f, 0.0f);
        } else {
            seq.play(bass, root, change.step, 3.5, 0.95f, 0.0f);
            seq.play(bass, approach, change.step + 4, 3.5, 0.75f, 0.0f);
        }
    }
}

void addDrums(Sequencer& seq, DrumKit& kit)
{
    for (int bar = 0; bar < kBars; ++bar) {
        const int first = bar * seq.stepsPerBar();
        seq.pattern("X.........x.....", first, [&] { return kit.kick(0.2); }, 0.6f, 0.0f, kSwing);
        seq.pattern("....X.......X..o", first, [&] { return kit.rim(); }, 0.45f, 0.15f, kSwing);
        seq.pattern("x.o.x.o.x.o.x.oo", first, [&] { return kit.closedHat(); }, 1.0f, -0.3f, kSwing);
        seq.pattern("..x...x...x...x.", first, [&] { return kit.shaker(); }, 0.45f, 0.4f, kSwing);
    }
}

void addMelody(Sequencer& seq, Instrument& vibes)
{
    for (const auto& note : melody())
        seq.play(vibes, NoteTable::midi(note.note), note.step + (note.step % 4 == 2 ? kSwing : 0.0),
                 note.lengthSteps, 0.8f, 0.25f, 0.35f);
}

}  // namespace

SampleBuffer MenuMusic::render(int sampleRate)
{
    Sequencer seq(sampleRate, kBpm, kBars);
    Instrument piano(electricPiano(), sampleRate, 11);
    Instrument pad(warmPad(), sampleRate, 12);
    Instrument bass(roundBass(), sampleRate, 13);
    Instrument vibes(vibraphone(), sampleRate, 14);
    DrumKit kit(sampleRate, 15);

    addChords(seq, piano, pad);
    addBass(seq, bass);
    addDrums(seq, kit);
    addMelody(seq, vibes);
    // Dotted-eighth left, quarter right: echoes that fall between the beats, for space.
    return seq.mixdown(6.0, 4.0, 0.38f, 0.45f, 0.8f);
}
