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
    double detuneCents = 0; // > 0: a second voice this far apart (a soft chorus; the track's width spreads the two)
    double drop = 0;        // semitones above the note at the start, falling to it...
    double dropTime = 0.05; // ...with this time constant (drums)
    double noise = 0;       // level of a band of noise from the note's frequency up to kNoiseTop (cymbals)
    double noiseDecay = 0;  // its e-folds a second
};

constexpr double kNoiseTop = 15000; // Hz: the noise band's low-pass

const std::vector<Instrument>& Instruments() {
    static const std::vector<Instrument> all{
        {"bell",
         {{1, 1, 1.2},
          {2, 0.5, 2.0},
          {2.76, 0.32, 2.8},
          {4.07, 0.18, 4.0},
          {5.4, 0.1, 5.5},
          {8.93, 0.06, 7.5},
          {12.4, 0.035, 10},
          {16.1, 0.02, 13}},
         0.004,
         0.3},
        {"glock", {{1, 1, 2.5}, {2.76, 0.38, 5}, {5.4, 0.16, 9}, {8.9, 0.08, 13}, {13.1, 0.04, 18}}, 0.002, 0.12},
        {"marimba", {{1, 1, 3.5}, {3.93, 0.3, 9}, {9.6, 0.06, 18}}, 0.003, 0.08},
        {"pluck",
         {{1, 1, 1.8},
          {2, 0.55, 2.6},
          {3, 0.33, 3.5},
          {4, 0.2, 4.5},
          {5, 0.12, 5.5},
          {6, 0.07, 6.5},
          {8, 0.035, 8.5},
          {10, 0.02, 10},
          {12, 0.012, 12}},
         0.004,
         0.15},
        {"pad",
         {{1, 1, 0}, {2, 0.38, 0}, {3, 0.16, 0}, {4, 0.07, 0}, {6, 0.03, 0}, {8, 0.015, 0}},
         0.35,
         0.7,
         4.5,
         6,
         0.3,
         7},
        {"organ",
         {{1, 1, 0}, {2, 0.6, 0}, {3, 0.3, 0}, {4, 0.15, 0}, {6, 0.07, 0}, {8, 0.04, 0}},
         0.02,
         0.1,
         5.5,
         5,
         0.1},
        {"brass",
         {{1, 1, 0},
          {2, 0.7, 0.2},
          {3, 0.5, 0.4},
          {4, 0.34, 0.6},
          {5, 0.22, 0.8},
          {6, 0.13, 1.0},
          {7, 0.07, 1.2},
          {8, 0.04, 1.4},
          {10, 0.02, 1.8}},
         0.04,
         0.14,
         5,
         8,
         0.15},
        {"flute", {{1, 1, 0}, {2, 0.2, 0}, {3, 0.07, 0}}, 0.06, 0.14, 5, 12, 0.2},
        {"bass", {{1, 1, 0.6}, {2, 0.45, 1.2}, {3, 0.14, 2}}, 0.008, 0.1},
        {"kick", {{1, 1, 9}, {2, 0.12, 14}}, 0.002, 0.05, 0, 0, 0, 0, 14, 0.03},
        {"tick", {{1, 1, 45}, {2.3, 0.5, 70}, {3.9, 0.22, 90}, {7.1, 0.12, 110}}, 0.0008, 0.02},
        {"coin",
         {{1, 1, 6}, {2.4, 0.45, 9}, {4.1, 0.22, 12}, {6.2, 0.08, 16}, {8.6, 0.06, 20}, {11.9, 0.04, 24}},
         0.0015,
         0.08},
        // High, slow and doubly voiced: air above a piece, played two or three octaves up.
        {"shimmer", {{1, 1, 0.4}, {2, 0.4, 0.6}, {3, 0.18, 0.9}, {4.01, 0.08, 1.2}}, 0.25, 0.9, 5.2, 4, 0.2, 14},
        // A few metallic partials over a band of noise: a closed hi-hat and a ringing cymbal,
        // their brightness the note (the noise starts there; A8 is 7 kHz).
        {"hat", {{1, 0.3, 40}, {1.47, 0.22, 45}, {1.93, 0.15, 50}}, 0.001, 0.03, 0, 0, 0, 0, 0, 0.05, 1.0, 30},
        {"cymbal", {{1, 0.25, 3}, {1.47, 0.2, 3.5}, {1.93, 0.15, 4}}, 0.002, 0.5, 0, 0, 0, 0, 0, 0.05, 1.0, 2.2},
    };
    return all;
}

const Instrument* FindInstrument(std::string_view name) {
    for (const Instrument& i : Instruments())
        if (i.name == name) return &i;
    return nullptr;
}

// Partials above 14 kHz fade out, gone at 17.5 kHz: air up to about 16 kHz, nothing near the
// top of the band.
double HighFade(double hz) {
    if (hz <= 14000) return 1;
    if (hz >= 17500) return 0;
    return 0.5 + 0.5 * std::cos(std::numbers::pi * (hz - 14000) / 3500);
}

double RaisedCosine(double x) { return x <= 0 ? 0 : x >= 1 ? 1 : 0.5 - 0.5 * std::cos(std::numbers::pi * x); }

// A two-pole (Butterworth) filter, low- or high-pass, run sample by sample.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad Make(double cutoff, bool highPass) {
        const double w = kTwoPi * std::min(cutoff, kRate * 0.45) / kRate, q = std::numbers::sqrt2 / 2;
        const double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
        Biquad f;
        f.b0 = (highPass ? (1 + c) : (1 - c)) / 2 / a0;
        f.b1 = (highPass ? -(1 + c) : (1 - c)) / a0;
        f.b2 = f.b0;
        f.a1 = -2 * c / a0;
        f.a2 = (1 - alpha) / a0;
        return f;
    }
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Equal-power gains of a place between the speakers (-1 left .. 1 right).
struct Place {
    float left, right;
    explicit Place(double pan) {
        const double a = (std::clamp(pan, -1.0, 1.0) + 1) * std::numbers::pi / 4;
        left = float(std::cos(a));
        right = float(std::sin(a));
    }
};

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

// One partial of a voice: a rotating phasor, its level and how it falls.
struct Osc {
    double re = 0, im = 0; // the phasor: im is the sine
    double amp, fall, ratio;
    double hz, level, cr, sr; // this block's: the frequency, its high fade, the turn a sample
};

// Adds `n` samples of `K` partials into `into`, under an envelope from `env0` by `envStep`.
template <size_t K> void TurnPartials(Osc* o, double env0, double envStep, size_t n, float* into) {
    double re[K], im[K], amp[K], fall[K], level[K], cr[K], sr[K];
    for (size_t k = 0; k < K; ++k) {
        re[k] = o[k].re;
        im[k] = o[k].im;
        amp[k] = o[k].amp;
        fall[k] = o[k].fall;
        level[k] = o[k].level;
        cr[k] = o[k].cr;
        sr[k] = o[k].sr;
    }
    double env = env0;
    for (size_t i = 0; i < n; ++i, env += envStep) {
        double sum = 0;
        for (size_t k = 0; k < K; ++k) {
            sum += amp[k] * level[k] * im[k];
            const double r = re[k] * cr[k] - im[k] * sr[k];
            im[k] = re[k] * sr[k] + im[k] * cr[k];
            re[k] = r;
            amp[k] *= fall[k];
        }
        into[i] += float(env * sum);
    }
    for (size_t k = 0; k < K; ++k) {
        o[k].re = re[k];
        o[k].im = im[k];
        o[k].amp = amp[k];
    }
}

// Adds one note (one frequency of it) into `out` from sample `at` on, at `pan`; an
// instrument's two detuned voices sit `spread` either side of it. Each partial is a rotating
// phasor; its step is worked out again every kBlock samples (0.7 ms), which is fine enough
// for glides and vibrato and keeps the phase continuous. The noise is the same for the same
// note at the same place (`seed`), so a recipe always renders alike.
void RenderVoice(const Instrument& ins, double freq, double hold, float velocity, float glide, size_t at, double pan,
                 double spread, uint32_t seed, Stereo& out) {
    constexpr size_t kBlock = 32;
    const double rate = kRate;
    const size_t total = out.Frames();
    const size_t length = std::min(size_t((hold + ins.release) * rate) + 1, at < total ? total - at : 0);
    const int voices = ins.detuneCents > 0 ? 2 : 1;
    // The envelope runs straight between its values at each block's ends.
    auto envelope = [&](double t) {
        double e = ins.attack > 0 ? RaisedCosine(t / ins.attack) : 1.0;
        return t > hold ? e * (1.0 - RaisedCosine((t - hold) / ins.release)) : e;
    };
    // Each voice is rendered on its own, then laid onto the two sides at its place.
    thread_local std::vector<float> voice;
    voice.assign(length, 0.0f);
    for (int v = 0; v < voices; ++v) {
        const double side = voices == 2 ? (v == 0 ? -0.5 : 0.5) : 0.0;
        const double cents = side * ins.detuneCents;
        const Place place(pan + side * 2 * spread);
        std::fill(voice.begin(), voice.end(), 0.0f);
        std::vector<Osc> osc;
        for (const Partial& p : ins.partials)
            osc.push_back({1.0, 0.0, p.amp * velocity / voices, std::exp(-p.decay / rate), p.ratio, -1, 0, 1, 0});
        // The noise band (first voice only): white noise, high-passed at the note and low-passed
        // at the top, each twice (24 dB an octave).
        double noiseAmp = v == 0 ? ins.noise * velocity : 0.0;
        const double noiseFall = std::exp(-ins.noiseDecay / rate);
        Biquad high[2] = {Biquad::Make(freq, true), Biquad::Make(freq, true)};
        Biquad low[2] = {Biquad::Make(kNoiseTop, false), Biquad::Make(kNoiseTop, false)};
        uint32_t state = seed | 1u;
        for (size_t b = 0; b < length; b += kBlock) {
            const double t0 = double(b) / rate;
            const double base = freq * std::exp2(PitchAt(ins, t0, hold, glide, cents) / 12.0);
            const size_t n = std::min(kBlock, length - b);
            const double env0 = envelope(t0);
            const double envStep = (envelope(double(b + n) / rate) - env0) / double(n);
            bool audible = noiseAmp > 1e-6;
            // The partials' steps for this block, then their samples, four partials at a time
            // (their phasors turn side by side instead of one chain of turns after another).
            for (Osc& o : osc) {
                const double hz = base * o.ratio;
                if (hz != o.hz) { // the pitch moved (or this is the first block)
                    o.hz = hz;
                    o.level = hz < rate * 0.45 ? HighFade(hz) : 0.0;
                    const double step = kTwoPi * hz / rate;
                    o.cr = std::cos(step);
                    o.sr = std::sin(step);
                }
                // Renormalise once a block so rounding never grows or shrinks the phasor.
                const double norm = 1.0 / std::sqrt(o.re * o.re + o.im * o.im);
                o.re *= norm;
                o.im *= norm;
                if (o.amp > 1e-6) audible = true;
            }
            float* into = voice.data() + b;
            size_t k = 0;
            for (; k + 3 < osc.size(); k += 4) TurnPartials<4>(&osc[k], env0, envStep, n, into);
            for (; k + 1 < osc.size(); k += 2) TurnPartials<2>(&osc[k], env0, envStep, n, into);
            if (k < osc.size()) TurnPartials<1>(&osc[k], env0, envStep, n, into);
            if (noiseAmp > 1e-6) {
                double env = env0;
                for (size_t i = 0; i < n; ++i, env += envStep) {
                    state ^= state << 13;
                    state ^= state >> 17;
                    state ^= state << 5;
                    const double white = double(state) / 2147483648.0 - 1.0;
                    const double band = low[1](low[0](high[1](high[0](white))));
                    into[i] += float(noiseAmp * env * band);
                    noiseAmp *= noiseFall;
                }
            }
            if (!audible) break;
        }
        float* left = out.left.data() + at;
        float* right = out.right.data() + at;
        for (size_t i = 0; i < length; ++i) {
            left[i] += place.left * voice[i];
            right[i] += place.right * voice[i];
        }
    }
}

void LowPass(std::vector<float>& x, double cutoff) {
    if (cutoff <= 0 || cutoff >= kRate * 0.45) return;
    Biquad f = Biquad::Make(cutoff, false);
    for (float& s : x) s = float(f(s));
}

void LowPass(Stereo& x, double cutoff) {
    LowPass(x.left, cutoff);
    LowPass(x.right, cutoff);
}

// An echo that bounces between the sides: the mix's middle is heard again `delay` later
// mostly on the left, then mostly on the right, and so on, each repeat a little darker.
void ApplyEcho(Stereo& x, size_t delay, float feedback, float mix) {
    const size_t total = x.Frames();
    if (delay == 0 || delay >= total) return;
    std::vector<float> first(total, 0.0f), second(total, 0.0f); // the repeats of each side
    double lpFirst = 0, lpSecond = 0;
    for (size_t i = delay; i < total; ++i) {
        const double middle = 0.5 * (double(x.left[i - delay]) + x.right[i - delay]);
        lpFirst += 0.35 * (middle + feedback * second[i - delay] - lpFirst);
        lpSecond += 0.35 * (feedback * first[i - delay] - lpSecond);
        first[i] = float(lpFirst);
        second[i] = float(lpSecond);
    }
    for (size_t i = 0; i < total; ++i) {
        x.left[i] += mix * (0.75f * first[i] + 0.25f * second[i]);
        x.right[i] += mix * (0.25f * first[i] + 0.75f * second[i]);
    }
}

// A small room: four damped combs into two all-passes for each side, the right side's
// delays a little longer, so that the two tails differ (the room's width).
void ApplyRoom(Stereo& x, float share, float size) {
    if (share <= 0) return;
    const size_t total = x.Frames();
    std::vector<float> middle(total);
    for (size_t i = 0; i < total; ++i) middle[i] = 0.5f * (x.left[i] + x.right[i]);
    auto tail = [&](size_t extra) {
        const double combMs[4] = {29.7, 37.1, 41.1, 43.7};
        std::vector<float> wet(total, 0.0f);
        for (double ms : combMs) {
            const size_t d = std::max<size_t>(1, size_t(ms * size * kRate / 1000.0)) + extra;
            std::vector<float> buf(d, 0.0f);
            double damp = 0;
            for (size_t i = 0; i < total; ++i) {
                const float out = buf[i % d];
                damp += 0.4 * (out - damp);
                buf[i % d] = float(middle[i] + 0.74 * damp);
                wet[i] += 0.25f * out;
            }
        }
        for (double ms : {5.0, 1.7}) {
            const size_t d = std::max<size_t>(1, size_t(ms * kRate / 1000.0)) + extra / 2;
            std::vector<float> buf(d, 0.0f);
            for (size_t i = 0; i < total; ++i) {
                const float delayed = buf[i % d];
                const float in = wet[i];
                const float out = -0.5f * in + delayed;
                buf[i % d] = in + 0.5f * out;
                wet[i] = out;
            }
        }
        LowPass(wet, 9000);
        return wet;
    };
    constexpr size_t kSpread = 23; // samples the right side's delays are longer
    const std::vector<float> left = tail(0), right = tail(kSpread);
    for (size_t i = 0; i < total; ++i) {
        x.left[i] = (1 - 0.5f * share) * x.left[i] + share * left[i];
        x.right[i] = (1 - 0.5f * share) * x.right[i] + share * right[i];
    }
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
            t.pan = std::clamp(jt.value("pan", 0.0f), -1.0f, 1.0f);
            t.width = std::clamp(jt.value("width", 0.0f), 0.0f, 1.0f);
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

std::vector<float> Stereo::Interleaved() const {
    std::vector<float> out(2 * Frames());
    for (size_t i = 0; i < Frames(); ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
    return out;
}

Stereo Render(const Recipe& recipe) {
    const double spb = recipe.SecondsPerBeat();
    double notesEnd = 0;
    for (const Track& t : recipe.tracks) {
        const Instrument* ins = FindInstrument(t.instrument);
        if (!ins) continue;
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
    Stereo mix{std::vector<float>(total, 0.0f), std::vector<float>(total, 0.0f)};
    for (size_t k = 0; k < recipe.tracks.size(); ++k) {
        const Track& t = recipe.tracks[k];
        const Instrument* ins = FindInstrument(t.instrument);
        if (!ins) continue;
        Stereo track{std::vector<float>(total, 0.0f), std::vector<float>(total, 0.0f)};
        for (size_t j = 0; j < t.notes.size(); ++j) {
            const Note& n = t.notes[j];
            const size_t at = size_t(n.start * spb * kRate);
            for (size_t f = 0; f < n.freqs.size(); ++f) {
                // A chord's notes fan out over its width, the lowest to the left.
                const double fan = n.freqs.size() > 1 ? double(f) / double(n.freqs.size() - 1) - 0.5 : 0.0;
                const uint32_t seed = uint32_t(k * 7919 + j * 104729 + f * 15485863) * 2654435761u;
                RenderVoice(*ins, n.freqs[f], n.length * spb, n.velocity, n.glide, at, t.pan + fan * 0.8 * t.width,
                            0.5 * t.width, seed, track);
            }
        }
        LowPass(track, t.lowpass);
        for (size_t i = 0; i < total; ++i) {
            mix.left[i] += t.gain * track.left[i];
            mix.right[i] += t.gain * track.right[i];
        }
    }
    LowPass(mix, recipe.lowpass);
    ApplyEcho(mix, echoDelay, recipe.echo.feedback, recipe.echo.mix);
    ApplyRoom(mix, recipe.room, recipe.roomSize);

    Stereo out;
    if (recipe.loop && loopLength > 0) {
        // What rings past the end sounds again from the start, as it would while looping.
        out.left.assign(loopLength, 0.0f);
        out.right.assign(loopLength, 0.0f);
        for (size_t i = 0; i < total; ++i) {
            out.left[i % loopLength] += mix.left[i];
            out.right[i % loopLength] += mix.right[i];
        }
    } else {
        auto loudness = [&](size_t i) { return std::max(std::fabs(mix.left[i]), std::fabs(mix.right[i])); };
        size_t end = recipe.length > 0 ? std::min(total, size_t(recipe.length * spb * kRate)) : total;
        float loudest = 0;
        for (size_t i = 0; i < end; ++i) loudest = std::max(loudest, loudness(i));
        while (end > 1 && loudness(end - 1) < loudest * 1e-3f) --end;
        out.left.assign(mix.left.begin(), mix.left.begin() + std::ptrdiff_t(end));
        out.right.assign(mix.right.begin(), mix.right.begin() + std::ptrdiff_t(end));
        FadeEdges(out.left, 0.0015, 0.02);
        FadeEdges(out.right, 0.0015, 0.02);
    }
    float loudest = 0;
    for (size_t i = 0; i < out.Frames(); ++i)
        loudest = std::max({loudest, std::fabs(out.left[i]), std::fabs(out.right[i])});
    if (loudest > 0) {
        const float scale = recipe.peak / loudest;
        for (size_t i = 0; i < out.Frames(); ++i) {
            out.left[i] *= scale;
            out.right[i] *= scale;
        }
    }
    return out;
}

} // namespace Goldrift::Synth
