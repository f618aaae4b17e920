#pragma once
// A small additive synthesiser for the game's sounds and music, in stereo. A recipe (a short
// JSON text) lists tracks of notes played on built-in instruments; each instrument is a set
// of sine partials (up to about 16 kHz) with a smooth attack and release, per-partial decay,
// vibrato and an optional pitch drop, some with a band of noise (cymbals) or two detuned
// voices; a note may glide. Each track sits at its pan, its chords and detuned voices spread
// by its width; tracks pass a low-pass, the mix an echo that bounces between the sides and a
// small room with a different tail on each. The result is scaled to the recipe's peak
// (always under full scale). One-shot clips get faded edges; loops fold their tails back onto
// their start, so they join without a step.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Goldrift::Synth {

constexpr int kRate = 44100;
// Raised with every change that makes a recipe sound different: rendered clips of an older
// version are rendered again.
constexpr int kVersion = 3;

struct Note {
    double start = 0;          // beats
    double length = 1;         // beats the note is held (the release follows)
    std::vector<double> freqs; // Hz: one or a chord
    float velocity = 0.8f;     // 0..1
    float glide = 0;           // semitones the pitch moves over the held part
};

struct Track {
    std::string instrument;
    float gain = 1.0f;
    float lowpass = 0; // Hz, 0: none
    float pan = 0;     // -1 left .. 1 right
    float width = 0;   // 0..1: how far a chord's notes and an instrument's two voices spread
    std::vector<Note> notes;
};

struct Echo {
    double time = 0; // beats, 0: none
    float feedback = 0.3f;
    float mix = 0.25f;
};

struct Recipe {
    std::string name;
    double tempo = 60; // beats a minute (60: beats are seconds)
    double length = 0; // beats; 0: as long as the notes and their tails (one-shots only)
    bool loop = false;
    float peak = 0.6f;  // the loudest sample, 0..0.95
    float lowpass = 0;  // Hz over the whole mix, 0: none
    float room = 0;     // 0..1 share of the small room
    float roomSize = 1; // 0.5..2: the room's delays scaled
    Echo echo;
    std::vector<Track> tracks;

    double SecondsPerBeat() const { return 60.0 / tempo; }
};

// A recipe from JSON text; nullopt with `error` on a malformed text, an unknown instrument or
// an unreadable note name.
std::optional<Recipe> ParseRecipe(std::string_view text, std::string& error);
// The same from a file.
std::optional<Recipe> LoadRecipe(const std::string& path, std::string& error);

// Stereo samples at kRate in -peak..peak.
struct Stereo {
    std::vector<float> left, right; // the same length
    size_t Frames() const { return left.size(); }
    // Left and right interleaved, as a WAV file holds them.
    std::vector<float> Interleaved() const;
};
Stereo Render(const Recipe& recipe);

// Frequency of a note name ("A4" = 440, "C#5", "Bb3"); nullopt when it is not one.
std::optional<double> NoteFrequency(std::string_view name);
// The instruments recipes may name.
const std::vector<std::string>& InstrumentNames();

} // namespace Goldrift::Synth
