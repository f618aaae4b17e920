#include "sound/synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Goldrift::Synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// One sine of an instrument: frequency ratio to the note, level, and how fast it dies away
// (amplitude e-folds `decay` times a second; 0 holds).
struct Partial {
    double ratio;
    double amp;
    double decay;
};

struct Instrument {
    std::string name;
    std::vector<Partial> partials;
    double attack = 0.005, release = 0.1; // seconds, raised-cosine curves
    double vibRate = 0, vibCents = 0, vibDelay = 0;
    double detuneCents = 0; // > 0: a second voice this far apart (a soft chorus)
    double drop = 0;        // semitones above the note at the start, falling to it...
    double dropTime = 0.05; // ...with this time constant (drums)
};

const std::vector<Instrument>& Instruments() {
    static const std::vector<Instrument> all{
        {"bell", {{1, 1, 1.2}, {2, 0.5, 2.0}, {2.76, 0.32, 2.8}, {4.07, 0.18, 4.0}, {5.4, 0.1, 5.5}}, 0.004, 0.3},
        {"glock", {{1, 1, 2.5}, {2.76, 0.38, 5}, {5.4, 0.16, 9}}, 0.002, 0.12},
        {"marimba", {{1, 1, 3.5}, {3.93, 0.3, 9}, {9.6, 0.06, 18}}, 0.003, 0.08},
        {"pluck",
         {{1, 1, 1.8}, {2, 0.55, 2.6}, {3, 0.33, 3.5}, {4, 0.2, 4.5}, {5, 0.12, 5.5}, {6, 0.07, 6.5}},
         0.004,
         0.15},
        {"pad", {{1, 1, 0}, {2, 0.38, 0}, {3, 0.16, 0}, {4, 0.07, 0}}, 0.35, 0.7, 4.5, 6, 0.3, 7},
        {"organ", {{1, 1, 0}, {2, 0.6, 0}, {3, 0.3, 0}, {4, 0.15, 0}, {6, 0.07, 0}}, 0.02, 0.1, 5.5, 5, 0.1},
        {"brass",
         {{1, 1, 0}, {2, 0.7, 0.2}, {3, 0.5, 0.4}, {4, 0.34, 0.6}, {5, 0.22, 0.8}, {6, 0.13, 1.0}, {7, 0.07, 1.2}},
         0.04,
         0.14,
         5,
         8,
         0.15},
        {"flute", {{1, 1, 0}, {2, 0.2, 0}, {3, 0.07, 0}}, 0.06, 0.14, 5, 12, 0.2},
        {"bass", {{1, 1, 0.6}, {2, 0.45, 1.2}, {3, 0.14, 2}}, 0.008, 0.1},
        {"kick", {{1, 1, 9}, {2, 0.12, 14}}, 0.002, 0.05, 0, 0, 0, 0, 14, 0.03},
        {"tick", {{1, 1, 45}, {2.3, 0.5, 70}, {3.9, 0.22, 90}}, 0.0008, 0.02},
        {"coin", {{1, 1, 6}, {2.4, 0.45, 9}, {4.1, 0.22, 12}, {6.2, 0.08, 16}}, 0.0015, 0.08},
    };
    return all;
}

const Instrument* FindInstrument(std::string_view name) {
    for (const Instrument& i : Instruments())
        if (i.name == name) return &i;
    return nullptr;
}

// Partials above 7 kHz fade out, gone at 12 kHz: sweet highs, nothing that hisses.
double HighFade(double hz) {
    if (hz <= 7000) return 1;
    if (hz >= 12000) return 0;
    return 0.5 + 0.5 * std::cos(std::numbers::pi * (hz - 7000) / 5000);
}

double RaisedCosine(double x) { return x <= 0 ? 0 : x >= 1 ? 1 : 0.5 - 0.5 * std::cos(std::numbers::pi * x); }

// The pitch of a voice `t` seconds into its note, in semitones from the note.
double PitchAt(const Instrument& ins, double t, double hold, float glide, double cents) {
    double semis = cents / 100.0;
    if (glide != 0 && hold > 0) semis += glide * RaisedCosine(std::min(t / hold, 1.0));
    if (ins.drop > 0) semis += ins.drop * std::exp(-t / ins.dropTime);
    if (ins.vibCents > 0) {
        const double onset = std::clamp((t - ins.vibDelay) / 0.25, 0.0, 1.0);
        semis += ins.vibCents / 100.0 * onset * std::sin(kTwoPi * ins.vibRate * t);
    }
    return semis;
}

// Adds one note (one frequency of it) into `out` from sample `at` on. Each partial is a
// rotating phasor; its step is worked out again every kBlock samples (0.7 ms), which is
// fine enough for glides and vibrato and keeps the phase continuous.
void RenderVoice(const Instrument& ins, double freq, double hold, float velocity, float glide, size_t at,
                 std::vector<float>& out) {
    constexpr size_t kBlock = 32;
    const double rate = kRate;
    const size_t length = std::min(size_t((hold + ins.release) * rate) + 1, at < out.size() ? out.size() - at : 0);
    const int voices = ins.detuneCents > 0 ? 2 : 1;
    struct Osc {
        double re = 0, im = 0; // the phasor: im is the sine
        double amp, fall, ratio;
    };
    for (int v = 0; v < voices; ++v) {
        const double cents = voices == 2 ? (v == 0 ? -0.5 : 0.5) * ins.detuneCents : 0.0;
        std::vector<Osc> osc;
        for (const Partial& p : ins.partials)
            osc.push_back({1.0, 0.0, p.amp * velocity / voices, std::exp(-p.decay / rate), p.ratio});
        for (size_t b = 0; b < length; b += kBlock) {
            const double t0 = double(b) / rate;
            const double base = freq * std::exp2(PitchAt(ins, t0, hold, glide, cents) / 12.0);
            const size_t n = std::min(kBlock, length - b);
            // The envelope runs straight between its values at the block's ends.
            auto envelope = [&](double t) {
                double e = ins.attack > 0 ? RaisedCosine(t / ins.attack) : 1.0;
                return t > hold ? e * (1.0 - RaisedCosine((t - hold) / ins.release)) : e;
            };
            const double env0 = envelope(t0);
            const double envStep = (envelope(double(b + n) / rate) - env0) / double(n);
            bool audible = false;
            for (Osc& o : osc) {
                const double hz = base * o.ratio;
                const double level = hz < rate * 0.45 ? HighFade(hz) : 0.0;
                const double step = kTwoPi * hz / rate;
                const double cr = std::cos(step), sr = std::sin(step);
                // Renormalise once a block so rounding never grows or shrinks the phasor.
                const double norm = 1.0 / std::sqrt(o.re * o.re + o.im * o.im);
                o.re *= norm;
                o.im *= norm;
                if (o.amp > 1e-6) audible = true;
                double env = env0;
                for (size_t i = 0; i < n; ++i, env += envStep) {
                    out[at + b + i] += float(o.amp * level * env * o.im);
                    const double re = o.re * cr - o.im * sr;
                    o.im = o.re * sr + o.im * cr;
                    o.re = re;
                    o.amp *= o.fall;
                }
            }
            if (!audible) break;
        }
    }
}

// A two-pole low-pass (Butterworth) over `x`.
void LowPass(std::vector<float>& x, double cutoff) {
    if (cutoff <= 0 || cutoff >= kRate * 0.49) return;
    const double w = kTwoPi * cutoff / kRate, q = std::numbers::sqrt2 / 2;
    const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
    const double a0 = 1 + alpha;
    const double b0 = (1 - c) / 2 / a0, b1 = (1 - c) / a0, b2 = b0;
    const double a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& s : x) {
        const double y = b0 * s + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = s;
        y2 = y1;
        y1 = y;
        s = float(y);
    }
}

void ApplyEcho(std::vector<float>& x, size_t delay, float feedback, float mix) {
    if (delay == 0 || delay >= x.size()) return;
    std::vector<float> wet(x.size(), 0.0f);
    double lp = 0;
    for (size_t i = delay; i < x.size(); ++i) {
        // Each repeat a little darker than the last.
        lp += 0.35 * (double(x[i - delay]) + feedback * wet[i - delay] - lp);
        wet[i] = float(lp);
    }
    for (size_t i = 0; i < x.size(); ++i) x[i] += mix * wet[i];
}

// A small room: four damped combs into two all-passes.
void ApplyRoom(std::vector<float>& x, float share, float size) {
    if (share <= 0) return;
    const double combMs[4] = {29.7, 37.1, 41.1, 43.7};
    std::vector<float> wet(x.size(), 0.0f);
    for (double ms : combMs) {
        const size_t d = std::max<size_t>(1, size_t(ms * size * kRate / 1000.0));
        std::vector<float> buf(d, 0.0f);
        double damp = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            const float out = buf[i % d];
            damp += 0.4 * (out - damp);
            buf[i % d] = float(x[i] + 0.74 * damp);
            wet[i] += 0.25f * out;
        }
    }
    for (double ms : {5.0, 1.7}) {
        const size_t d = std::max<size_t>(1, size_t(ms * kRate / 1000.0));
        std::vector<float> buf(d, 0.0f);
        for (size_t i = 0; i < wet.size(); ++i) {
            const float delayed = buf[i % d];
            const float in = wet[i];
            const float out = -0.5f * in + delayed;
            buf[i % d] = in + 0.5f * out;
            wet[i] = out;
        }
    }
    LowPass(wet, 6000);
    for (size_t i = 0; i < x.size(); ++i) x[i] = (1 - 0.5f * share) * x[i] + share * wet[i];
}

void FadeEdges(std::vector<float>& x, double inSeconds, double outSeconds) {
    const size_t in = std::min(x.size(), size_t(inSeconds * kRate));
    const size_t out = std::min(x.size(), size_t(outSeconds * kRate));
    for (size_t i = 0; i < in; ++i) x[i] *= float(RaisedCosine(double(i) / double(in)));
    for (size_t i = 0; i < out; ++i) x[x.size() - 1 - i] *= float(RaisedCosine(double(i) / double(out)));
}

} // namespace

const std::vector<std::string>& InstrumentNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Instrument& i : Instruments()) n.push_back(i.name);
        return n;
    }();
    return names;
}

std::optional<double> NoteFrequency(std::string_view name) {
    static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.size() < 2) return std::nullopt;
    const char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semis = kSteps[letter - 'A'];
    size_t k = 1;
    while (k < name.size() && (name[k] == '#' || name[k] == 'b')) semis += name[k++] == '#' ? 1 : -1;
    if (k >= name.size()) return std::nullopt;
    int octave = 0;
    bool negative = name[k] == '-';
    if (negative) ++k;
    if (k >= name.size()) return std::nullopt;
    for (; k < name.size(); ++k) {
        if (name[k] < '0' || name[k] > '9') return std::nullopt;
        octave = octave * 10 + (name[k] - '0');
    }
    if (negative) octave = -octave;
    const int midi = (octave + 1) * 12 + semis;
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

std::optional<Recipe> ParseRecipe(std::string_view text, std::string& error) {
    using nlohmann::json;
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Recipe r;
    try {
        r.name = j.value("name", "");
        r.tempo = std::clamp(j.value("tempo", 60.0), 10.0, 400.0);
        r.length = std::max(0.0, j.value("length", 0.0));
        r.loop = j.value("loop", false);
        r.peak = std::clamp(j.value("peak", 0.6f), 0.01f, 0.95f);
        r.lowpass = j.value("lowpass", 0.0f);
        r.room = std::clamp(j.value("room", 0.0f), 0.0f, 1.0f);
        r.roomSize = std::clamp(j.value("roomSize", 1.0f), 0.5f, 2.0f);
        if (j.contains("echo")) {
            const json& e = j["echo"];
            r.echo.time = std::max(0.0, e.value("time", 0.0));
            r.echo.feedback = std::clamp(e.value("feedback", 0.3f), 0.0f, 0.8f);
            r.echo.mix = std::clamp(e.value("mix", 0.25f), 0.0f, 1.0f);
        }
        if (r.loop && r.length <= 0) {
            error = "a loop needs its length";
            return std::nullopt;
        }
        for (const json& jt : j.at("tracks")) {
            Track t;
            t.instrument = jt.at("instrument").get<std::string>();
            if (!FindInstrument(t.instrument)) {
                error = "unknown instrument \"" + t.instrument + "\"";
                return std::nullopt;
            }
            t.gain = jt.value("gain", 1.0f);
            t.lowpass = jt.value("lowpass", 0.0f);
            const double transpose = jt.value("transpose", 0.0);
            const int repeat = std::max(1, jt.value("repeat", 1));
            const double every = jt.value("every", 0.0);
            for (int rep = 0; rep < repeat; ++rep) {
                for (const json& jn : jt.at("notes")) {
                    if (!jn.is_array() || jn.size() < 3) {
                        error = "a note is [start, length, \"names\", velocity, glide]";
                        return std::nullopt;
                    }
                    Note n;
                    n.start = jn[0].get<double>() + rep * every;
                    n.length = std::max(0.0, jn[1].get<double>());
                    std::istringstream names(jn[2].get<std::string>());
                    for (std::string name; names >> name;) {
                        auto f = NoteFrequency(name);
                        if (!f) {
                            error = "unreadable note \"" + name + "\"";
                            return std::nullopt;
                        }
                        n.freqs.push_back(*f * std::exp2(transpose / 12.0));
                    }
                    if (jn.size() > 3) n.velocity = std::clamp(jn[3].get<float>(), 0.0f, 1.0f);
                    if (jn.size() > 4) n.glide = jn[4].get<float>();
                    t.notes.push_back(std::move(n));
                }
            }
            r.tracks.push_back(std::move(t));
        }
    } catch (const json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    return r;
}

std::optional<Recipe> LoadRecipe(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto r = ParseRecipe(text.str(), error);
    if (!r) error = path + ": " + error;
    return r;
}

std::vector<float> Render(const Recipe& recipe) {
    const double spb = recipe.SecondsPerBeat();
    double notesEnd = 0, longestRelease = 0;
    for (const Track& t : recipe.tracks) {
        const Instrument* ins = FindInstrument(t.instrument);
        if (!ins) continue;
        longestRelease = std::max(longestRelease, ins->release);
        for (const Note& n : t.notes) notesEnd = std::max(notesEnd, (n.start + n.length) * spb + ins->release);
    }
    const size_t echoDelay = size_t(recipe.echo.time * spb * kRate);
    double tail = 0;
    if (echoDelay > 0 && recipe.echo.mix > 0) {
        const double repeats = recipe.echo.feedback > 0.01 ? std::log(0.01) / std::log(recipe.echo.feedback) : 1.0;
        tail += std::min(4.0, recipe.echo.time * spb * (repeats + 1));
    }
    if (recipe.room > 0) tail += 0.6 * recipe.roomSize;

    const size_t loopLength = size_t(recipe.length * spb * kRate);
    size_t total = size_t((notesEnd + tail) * kRate) + 1;
    if (recipe.loop) total = std::max(total, loopLength) + size_t(tail * kRate);
    std::vector<float> mix(total, 0.0f);
    for (const Track& t : recipe.tracks) {
        const Instrument* ins = FindInstrument(t.instrument);
        if (!ins) continue;
        std::vector<float> track(total, 0.0f);
        for (const Note& n : t.notes)
            for (double f : n.freqs)
                RenderVoice(*ins, f, n.length * spb, n.velocity, n.glide, size_t(n.start * spb * kRate), track);
        LowPass(track, t.lowpass);
        for (size_t i = 0; i < total; ++i) mix[i] += t.gain * track[i];
    }
    LowPass(mix, recipe.lowpass);
    ApplyEcho(mix, echoDelay, recipe.echo.feedback, recipe.echo.mix);
    ApplyRoom(mix, recipe.room, recipe.roomSize);

    std::vector<float> out;
    if (recipe.loop && loopLength > 0) {
        // What rings past the end sounds again from the start, as it would while looping.
        out.assign(loopLength, 0.0f);
        for (size_t i = 0; i < mix.size(); ++i) out[i % loopLength] += mix[i];
    } else {
        size_t end = recipe.length > 0 ? std::min(mix.size(), size_t(recipe.length * spb * kRate)) : mix.size();
        float loudest = 0;
        for (size_t i = 0; i < end; ++i) loudest = std::max(loudest, std::fabs(mix[i]));
        while (end > 1 && std::fabs(mix[end - 1]) < loudest * 1e-3f) --end;
        out.assign(mix.begin(), mix.begin() + std::ptrdiff_t(end));
    }
    if (!recipe.loop) FadeEdges(out, 0.0015, 0.02);
    float loudest = 0;
    for (float s : out) loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0) {
        const float scale = recipe.peak / loudest;
        for (float& s : out) s *= scale;
    }
    return out;
}

} // namespace Goldrift::Synth
