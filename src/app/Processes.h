#pragma once
// Runs shared by the processes that `mpirun -np N goldrift ...` starts (in a build with
// -DGOLDRIFT_MPI=ON); without it, or started alone, one process does all the work. Each
// process plays the chunks (or walks the full-cycle items) whose number % N is its rank;
// every process then holds every result, and only the first one prints.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/payout/FullCycle.h"
#include "engine/payout/Simulator.h"

namespace Goldrift::App {

class Processes {
public:
    Processes();
    ~Processes();
    Processes(const Processes&) = delete;
    Processes& operator=(const Processes&) = delete;

    int Rank() const { return rank_; }
    int Count() const { return count_; }
    bool Prints() const { return rank_ == 0; }

    // Every process's chunks merged: chunk i from the process that played it.
    std::vector<Zorvan::SimChunk> ShareChunks(const std::vector<Zorvan::SimChunk>& mine) const;
    // Every process's tally merged in rank order into `tally`.
    void ShareTally(Zorvan::FullCycleTally& tally) const;

    // Simulate and RunFullCycle with the work shared by the processes; every process gets
    // the figures of the whole run (and in `tally`, when given, the cycle's merged tally).
    Zorvan::SimResult Simulate(const Zorvan::FastEval& eval, Zorvan::SimOptions options,
                               const Zorvan::SimProgressFn& progress) const;
    Zorvan::ExactFigures FullCycle(const Zorvan::FastEval& eval, int threads, Zorvan::CycleSetup setup,
                                   const Zorvan::ProgressFn& progress,
                                   std::optional<Zorvan::FullCycleTally>* tally = nullptr) const;

private:
    int rank_ = 0;
    int count_ = 1;
    bool started_ = false;
};

} // namespace Goldrift::App
