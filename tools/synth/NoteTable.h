#pragma once

#include <string_view>
#include <vector>

// Equal-tempered pitches by MIDI number and by name ("A4", "C#5", "Bb2"), so the music is
// written in note names that can be read and checked against a keyboard.
class NoteTable {
public:
    static double frequency(int midiNote);
    static int midi(std::string_view name);
    static double frequency(std::string_view name) { return frequency(midi(name)); }
    // "A3 C4 E4" -> MIDI numbers; how chords are written.
    static std::vector<int> chord(std::string_view names);
};
