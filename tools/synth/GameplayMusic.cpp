/*
 * Builds a 16-bar loop by placing notes and drum hits on a grid of sixteenth steps held by one
 * Sequencer, then mixing that down to a SampleBuffer. The harmony lives in a four-chord table that
 * the bass, chord and arpeggio parts index with bar % 4, so the three change chord together; the
 * lead is its own list of notes. Small factory functions supply each Instrument's Patch. The add
 * functions share the sequencer and return nothing, so they have to run before mixdown.
 */
#include "GameplayMusic.h"

#include <array>
#include <string_view>
#include <vector>

#include "DrumKit.h"
#include "Instrument.h"
#include "NoteTable.h"
#include "Sequencer.h"

namespace {

constexpr double kBpm = 126.0;  // a sixteenth is exactly 5250 samples at 44.1 kHz
constexpr int kBars = 16;

struct Chord {
    std::string_view voicing;
    std::string_view bassRoot;
};

// Am | F | C | G: i-VI-III-VII, the driving minor loop; voicings move by step, not leap.
const std::array<Chord, 4>& chords()
{
    static const std::array<Chord, 4> progression = {{
        {"A3 C4 E4", "A1"}, {"A3 C4 F4", "F1"}, {"G3 C4 E4", "C2"}, {"G3 B3 D4", "G1"},
    }};
    return progression;
}

// step counts sixteenths from the lead's entry, not from the start of the loop; addLead adds the
// offset.
struct LeadNote {
    int step;
    int lengthSteps;
    std::string_view note;
};

// Two four-bar phrases, question then answer, heard over bars 8 to 15.
const std::vector<LeadNote>& lead()
{
    // The notes abut: each step plus its length gives the next step, and the last, 124 + 4, ends
    // at 128, exactly eight bars. Changing a length means moving what follows.
    static const std::vector<LeadNote> notes = {
        {0, 3, "A4"},    {3, 3, "C5"},    {6, 2, "E5"},    {8, 4, "D5"},    {12, 4, "C5"},
        {16, 6, "A4"},   {22, 2, "C5"},   {24, 4, "F5"},   {28, 4, "E5"},   {32, 3, "G5"},
        {35, 3, "E5"},   {38, 2, "C5"},   {40, 4, "D5"},   {44, 4, "E5"},   {48, 6, "D5"},
        {54, 2, "B4"},   {56, 4, "G4"},   {60, 4, "B4"},   {64, 3, "A5"},   {67, 3, "G5"},
        {70, 2, "E5"},   {72, 4, "A5"},   {76, 4, "C6"},   {80, 6, "A5"},   {86, 2, "G5"},
        {88, 4, "F5"},   {92, 4, "E5"},   {96, 3, "E5"},   {99, 3, "G5"},   {102, 2, "C6"},
        {104, 4, "B5"},  {108, 4, "G5"},  {112, 4, "B5"},  {116, 4, "A5"},  {120, 4, "G5"},
        {124, 4, "E5"},
    };
    return notes;
}

Patch rollingBass()
{
    Patch p;
    p.waveform = Waveform::Saw;
    p.subOctaveLevel = 0.6;
    p.cutoffHz = 260.0;
    // The sweep scales with velocity, so accents are brighter as well as louder: at 0.9 the cutoff
    // starts near 260 * 2^(2.6 * 0.9), about 1316 Hz, and falls back towards 260.
    p.cutoffEnvOctaves = 2.6;
    p.cutoffEnvDecay = 0.14;
    p.resonance = 1.6;
    p.amp = Envelope(0.002, 0.25, 0.6, 0.04);
    p.level = 0.6;
    return p;
}

Patch stab()
{
    Patch p;
    p.waveform = Waveform::Saw;
    // Five copies across 30 cents sit at -15, -7.5, 0, 7.5 and 15 cents.
    p.unison = 5;
    p.detuneCents = 30.0;
    p.cutoffHz = 900.0;
    p.cutoffEnvOctaves = 2.0;
    p.cutoffEnvDecay = 0.18;
    p.amp = Envelope(0.003, 0.3, 0.35, 0.09);
    p.level = 0.5;
    return p;
}

Patch pad()
{
    Patch p;
    p.waveform = Waveform::Saw;
    p.unison = 4;
    p.detuneCents = 22.0;
    p.cutoffHz = 1100.0;
    // The 0.6 s release lasts about five sixteenths, so one chord fades under the slow 0.35 s rise
    // of the next.
    p.amp = Envelope(0.35, 1.0, 0.85, 0.6);
    p.level = 0.18;
    return p;
}

Patch pluck()
{
    Patch p;
    p.waveform = Waveform::Square;
    p.cutoffHz = 700.0;
    p.cutoffEnvOctaves = 3.0;
    p.cutoffEnvDecay = 0.12;
    p.cutoffKeyTrack = 0.5;
    p.resonance = 1.2;
    // With zero sustain a note dies away even while held, so gate length matters little to the
    // sound.
    p.amp = Envelope(0.002, 0.18, 0.0, 0.05);
    p.level = 0.35;
    return p;
}

Patch leadSynth()
{
    Patch p;
    p.waveform = Waveform::Saw;
    p.unison = 2;
    p.detuneCents = 9.0;
    p.cutoffHz = 2600.0;
    p.cutoffEnvOctaves = 1.0;
    p.cutoffEnvDecay = 0.3;
    p.cutoffKeyTrack = 0.4;
    p.amp = Envelope(0.01, 0.5, 0.75, 0.12);
    p.vibratoHz = 5.2;
    p.vibratoCents = 12.0;
    p.level = 0.42;
    return p;
}

void addDrums(Sequencer& seq, DrumKit& kit)
{
    for (int bar = 0; bar < kBars; ++bar) {
        const int first = bar * seq.stepsPerBar();
        // True for bars 7 and 15, so the second fill leads back into the loop's start.
        const bool fillBar = bar % 8 == 7;
        seq.pattern("X...X...X...X...", first, [&] { return kit.kick(1.0); }, 1.0f, 0.0f);
        seq.pattern(fillBar ? "....X.......XoxX" : "....X.......X...", first, [&] { return kit.clap(); }, 0.55f,
                    0.05f);
        seq.pattern(fillBar ? "............ooxx" : "", first, [&] { return kit.snare(); }, 0.5f, -0.1f);
        seq.pattern("xoXoxoXoxoXoxoXo", first, [&] { return kit.closedHat(); }, 0.75f, 0.3f);
        seq.pattern("..x...x...x...x.", first, [&] { return kit.openHat(); }, 0.4f, -0.3f);
        // A cymbal marks the start of each eight-bar half; its tail at the loop's end rings
        // on into the first bar.
        if (bar % 8 == 0)
            seq.place(kit.cymbal(), first, 0.3f, 0.2f);
    }
}

void addBass(Sequencer& seq, Instrument& bass)
{
    for (int bar = 0; bar < kBars; ++bar) {
        const int root = NoteTable::midi(chords()[bar % 4].bassRoot);
        for (int beat = 0; beat < 4; ++beat) {
            // Bar 1, beat 2 gives step 24, with notes on 25, 26 and 27. The literal 16 has to
            // agree with seq.stepsPerBar(), which places the drums.
            const int step = bar * 16 + beat * 4;
            // Off the kick: the bass leaves the downbeat to the kick and rolls in between.
            seq.play(bass, root, step + 1, 0.8, 0.7f, 0.0f);
            seq.play(bass, root + 12, step + 2, 0.8, 0.9f, 0.0f);
            seq.play(bass, root, step + 3, 0.8, 0.75f, 0.0f);
        }
    }
}

void addChords(Sequencer& seq, Instrument& stabs, Instrument& padVoice)
{
    for (int bar = 0; bar < kBars; ++bar) {
        const auto notes = NoteTable::chord(chords()[bar % 4].voicing);
        seq.playChord(padVoice, notes, bar * 16, 15, 0.7f);
        // Halfway between the kicks on 0, 4, 8 and 12.
        for (int offBeat : {2, 6, 10, 14})
            seq.playChord(stabs, notes, bar * 16 + offBeat, 1.2, 0.75f, 0.1f);
    }
}

void addArpeggio(Sequencer& seq, Instrument& arp)
{
    // Indices run up to 3, so the chord needs four notes: three from the voicing plus the octave
    // added below. A two-note voicing would be read past its end.
    static constexpr std::array<int, 16> kOrder = {0, 1, 2, 3, 2, 1, 0, 2, 1, 3, 2, 0, 3, 2, 1, 2};
    for (int bar = 0; bar < kBars; ++bar) {
        auto notes = NoteTable::chord(chords()[bar % 4].voicing);
        notes.push_back(notes.front() + 12);
        for (int step = 0; step < 16; ++step) {
            // An octave above the pad and stabs, which use the same voicings.
            const int note = notes[kOrder[static_cast<std::size_t>(step)]] + 12;
            const float accent = step % 4 == 0 ? 0.9f : 0.65f;
            seq.play(arp, note, bar * 16 + step, 0.6, accent, step % 2 == 0 ? -0.35f : 0.35f, 0.3f);
        }
    }
}

void addLead(Sequencer& seq, Instrument& leadVoice)
{
    // Step 128 is bar 8; the last lead note then ends at 256, the loop's full length.
    constexpr int kLeadStart = 8 * 16;
    for (const auto& note : lead())
        seq.play(leadVoice, NoteTable::midi(note.note), kLeadStart + note.step, note.lengthSteps - 0.3, 0.85f,
                 0.0f, 0.25f);
}

}  // namespace

SampleBuffer GameplayMusic::render(int sampleRate)
{
    Sequencer seq(sampleRate, kBpm, kBars);
    // Each instrument has its own fixed seed. Unison patches draw random start phases for each
    // note rendered, so an added note shifts the phases of later notes on that instrument only.
    Instrument bass(rollingBass(), sampleRate, 21);
    Instrument stabs(stab(), sampleRate, 22);
    Instrument padVoice(pad(), sampleRate, 23);
    Instrument arp(pluck(), sampleRate, 24);
    Instrument leadVoice(leadSynth(), sampleRate, 25);
    DrumKit kit(sampleRate, 26);

    addDrums(seq, kit);
    addBass(seq, bass);
    addChords(seq, stabs, padVoice);
    addArpeggio(seq, arp);
    addLead(seq, leadVoice);
    // Dotted eighths both sides, offset a sixteenth, so the arpeggio's echoes interlock.
    return seq.mixdown(3.0, 6.0, 0.3f, 0.35f, 0.8f);
}
