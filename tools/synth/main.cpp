// drift_synth: renders every game sound into a folder. The build runs it; the output is the
// same bytes on every run, so the sounds need not be kept in version control.
#include <cstdio>
#include <exception>
#include <string_view>

#include "SoundCatalogue.h"

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--list") {
        for (const auto& entry : SoundCatalogue::entries())
            std::printf("%s.wav\n", entry.name.c_str());
        return 0;
    }
    if (argc != 2 || std::string_view(argv[1]).starts_with("-")) {
        std::fprintf(stderr, "usage: drift_synth OUTPUT_FOLDER   write every sound as a WAV file\n"
                             "       drift_synth --list          print the file names\n");
        return 2;
    }
    try {
        SoundCatalogue::writeAll(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "drift_synth: %s\n", error.what());
        return 1;
    }
    return 0;
}
