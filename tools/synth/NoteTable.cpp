/*
 * Converts note names to MIDI numbers and MIDI numbers to equal-tempered frequencies, with chord()
 * passing each name to midi(), which throws on a malformed one.
 */
#include "NoteTable.h"

#include <cmath>
#include <stdexcept>
#include <string>

double NoteTable::frequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

int NoteTable::midi(std::string_view name)
{
    static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw std::invalid_argument("bad note name: " + std::string(name));
    int semitone = kSemitoneOfLetter[name[0] - 'A'];
    std::size_t pos = 1;
    // Accidentals add up and may cross the octave: "Cb4" gives semitone -1 and so 59, the same as
    // "B3".
    for (; pos < name.size() && (name[pos] == '#' || name[pos] == 'b'); ++pos)
        semitone += name[pos] == '#' ? 1 : -1;
    const std::string octaveText(name.substr(pos));
    if (octaveText.empty() || octaveText.find_first_not_of("-0123456789") != std::string::npos)
        throw std::invalid_argument("bad note name: " + std::string(name));
    const int octave = std::stoi(octaveText);
    // "A4" gives (4 + 1) * 12 + 9 = 69, which frequency() maps to 440 Hz.
    return (octave + 1) * 12 + semitone;
}

std::vector<int> NoteTable::chord(std::string_view names)
{
    std::vector<int> notes;
    std::size_t start = 0;
    while (start < names.size()) {
        // Clamping npos to the size ends the loop after the last name; npos + 1 would wrap start
        // to 0.
        const std::size_t end = std::min(names.find(' ', start), names.size());
        if (end > start)
            notes.push_back(midi(names.substr(start, end - start)));
        start = end + 1;
    }
    return notes;
}
