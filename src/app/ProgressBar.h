#pragma once
// A progress bar on stderr for the long-running tools, drawn only when stderr is a terminal
// (so pipes and logs get clean output); erased again when done.
#include <unistd.h>

#include <cstdio>
#include <string>

namespace Goldrift::App {

class ProgressBar {
public:
    explicit ProgressBar(std::string label) : label_(std::move(label)), on_(isatty(STDERR_FILENO) != 0) {}
    ~ProgressBar() {
        if (on_ && drawn_) std::fprintf(stderr, "\r%*s\r", static_cast<int>(label_.size()) + kWidth + kNote + 11, "");
    }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Shows `done` (0 ... 1) of the work, and a short note after it (the interval so far).
    void operator()(double done) { Draw(done, {}); }
    void Draw(double done, const std::string& note) {
        if (!on_) return;
        const int percent = static_cast<int>(done * 100.0 + 0.5);
        if (drawn_ && percent == shown_ && note == note_) return;
        const int filled = static_cast<int>(done * kWidth + 0.5);
        std::string bar(static_cast<size_t>(kWidth), '.');
        for (int i = 0; i < filled && i < kWidth; ++i) bar[i] = '#';
        std::fprintf(stderr, "\r%s [%s] %3d%% %-*s", label_.c_str(), bar.c_str(), percent, kNote, note.c_str());
        std::fflush(stderr);
        shown_ = percent;
        note_ = note;
        drawn_ = true;
    }

private:
    static constexpr int kWidth = 40;
    static constexpr int kNote = 28;
    std::string label_;
    bool on_;
    bool drawn_ = false;
    int shown_ = -1;
    std::string note_;
};

} // namespace Goldrift::App
