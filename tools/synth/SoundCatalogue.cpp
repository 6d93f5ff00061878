/*
 * Pairs each output name with a render function and writes the whole table out as WAV files.
 * writeAll goes through entries() in order, rendering each sound at kSampleRate and passing the
 * buffer to WavWriter before the next one starts.
 */
#include "SoundCatalogue.h"

#include "EngineLoop.h"
#include "GameplayMusic.h"
#include "ImpactSound.h"
#include "MenuMusic.h"
#include "TyreSqueal.h"
#include "UiSounds.h"
#include "WavWriter.h"

const std::vector<SoundEntry>& SoundCatalogue::entries()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The crash entries need lambdas because ImpactSound::render takes a preset as well as
    // the rate.
    static const std::vector<SoundEntry> sounds = {
        {"crash1", false, [](int rate) { return ImpactSound::render(ImpactSound::heavyCrunch(), rate); }},
        {"crash2", false, [](int rate) { return ImpactSound::render(ImpactSound::metalBang(), rate); }},
        {"crash3", false, [](int rate) { return ImpactSound::render(ImpactSound::shatter(), rate); }},
        {"label_slide", false, UiSounds::labelSlide},
        {"purchase", false, UiSounds::purchase},
        {"counting_points", false, UiSounds::countingPoints},
        {"countdown_beep", false, UiSounds::countdownBeep},
        {"countdown_go", false, UiSounds::countdownGo},
        {"ui_click", false, UiSounds::click},
        {"engine_loop", true, EngineLoop::render},
        {"tyre_squeal", true, TyreSqueal::render},
        {"menu_music", true, MenuMusic::render},
        {"gameplay_music", true, GameplayMusic::render},
    };
    return sounds;
}

void SoundCatalogue::writeAll(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    for (const auto& entry : entries())
        WavWriter::write(entry.render(kSampleRate), folder / (entry.name + ".wav"));
}
