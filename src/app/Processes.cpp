/*
 * Splits a simulation or a full-cycle run over the MPI processes and gives each of them the whole
 * result. A process works out the part chosen by its rank and the count, then ShareChunks or
 * ShareTally exchanges the parts and the final figures are computed locally from the merged data.
 * The exchanges are collective calls: every process has to reach the same ones in the same order,
 * or the others are left waiting. Without GOLDRIFT_MPI the count stays 1 and sharing changes
 * nothing.
 */
#include "app/Processes.h"

#ifdef GOLDRIFT_MPI
#include <mpi.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstring>

namespace Goldrift::App {

#ifdef GOLDRIFT_MPI

Processes::Processes() {
    int ready = 0;
    MPI_Initialized(&ready);
    // MPI may be initialised only once per program, so one that is already running is used as it
    // is; started_ then stays false and the destructor does not finalise it.
    if (!ready) {
        MPI_Init(nullptr, nullptr);
        started_ = true;
    }
    MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
    MPI_Comm_size(MPI_COMM_WORLD, &count_);
}

Processes::~Processes() {
    if (started_) MPI_Finalize();
}

std::vector<Zorvan::SimChunk> Processes::ShareChunks(const std::vector<Zorvan::SimChunk>& mine) const {
    if (count_ == 1) return mine;
    // The chunks are plain numbers: sent as bytes, every process's whole list.
    const size_t bytes = mine.size() * sizeof(Zorvan::SimChunk);
    // Every process sends the same number of bytes, so `mine` must be equally long everywhere,
    // with chunk i at index i even in a process that did not play it.
    std::vector<char> all(bytes * static_cast<size_t>(count_));
    MPI_Allgather(mine.data(), static_cast<int>(bytes), MPI_BYTE, all.data(), static_cast<int>(bytes), MPI_BYTE,
                  MPI_COMM_WORLD);
    std::vector<Zorvan::SimChunk> out(mine.size());
    // With 3 processes, chunk 4 belongs to rank 4 % 3 = 1 and is read at 1 * bytes + 4 *
    // sizeof(SimChunk).
    for (size_t i = 0; i < out.size(); ++i)
        std::memcpy(&out[i], all.data() + (i % static_cast<size_t>(count_)) * bytes + i * sizeof(Zorvan::SimChunk),
                    sizeof(Zorvan::SimChunk));
    return out;
}

void Processes::ShareTally(Zorvan::FullCycleTally& tally) const {
    if (count_ == 1) return;
    const std::vector<uint64_t> mine = tally.Pack();
    std::vector<uint64_t> all(mine.size() * static_cast<size_t>(count_));
    MPI_Allgather(mine.data(), static_cast<int>(mine.size()), MPI_UINT64_T, all.data(), static_cast<int>(mine.size()),
                  MPI_UINT64_T, MPI_COMM_WORLD);
    // Every process adds the parts in rank order, so all end with the same tally.
    Zorvan::FullCycleTally merged = tally.Empty();
    for (int r = 0; r < count_; ++r)
        merged.MergePacked(std::vector<uint64_t>(all.begin() + static_cast<std::ptrdiff_t>(r * mine.size()),
                                                 all.begin() + static_cast<std::ptrdiff_t>((r + 1) * mine.size())));
    tally = merged;
}

#else

Processes::Processes() = default;
Processes::~Processes() = default;
std::vector<Zorvan::SimChunk> Processes::ShareChunks(const std::vector<Zorvan::SimChunk>& mine) const { return mine; }
void Processes::ShareTally(Zorvan::FullCycleTally&) const {}

#endif

Zorvan::SimResult Processes::Simulate(const Zorvan::FastEval& eval, Zorvan::SimOptions options,
                                      const Zorvan::SimProgressFn& progress) const {
    if (count_ == 1) return Zorvan::Simulate(eval, options, progress);
    const auto started = std::chrono::steady_clock::now();
    options.chunkOffset = rank_;
    options.chunkStride = count_;
    std::vector<Zorvan::SimChunk> chunks = ShareChunks(Zorvan::PlayChunks(eval, options, progress));
    const uint64_t complete = Zorvan::CompleteChunks(options, chunks);
    const bool partial = complete < chunks.size();
    chunks.resize(complete);
    Zorvan::SimResult r = Zorvan::MergeChunks(eval, options, chunks);
    // Dropped chunks count as a cancelled run only when the merged result has not reached its
    // target.
    r.cancelled = !r.reachedTarget && partial;
    r.threads = std::max(options.threads, 1);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    r.spinsPerSecond = r.seconds > 0 ? static_cast<double>(r.spins) / r.seconds : 0.0;
    return r;
}

Zorvan::ExactFigures Processes::FullCycle(const Zorvan::FastEval& eval, int threads, Zorvan::CycleSetup setup,
                                          const Zorvan::ProgressFn& progress,
                                          std::optional<Zorvan::FullCycleTally>* tally) const {
    // RunFullCycle returns figures alone, so a caller that wants the tally takes the longer way
    // even with one process, as part 0 of 1.
    if (count_ == 1 && !tally) return Zorvan::RunFullCycle(eval, threads, setup, progress);
    const auto started = std::chrono::steady_clock::now();
    setup.part = rank_;
    setup.parts = count_;
    int used = 0;
    Zorvan::FullCycleTally all = Zorvan::RunFullCycleTally(eval, threads, setup, progress, &used);
    ShareTally(all);
    Zorvan::ExactFigures f = all.Figures();
    f.threads = used;
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (tally) tally->emplace(std::move(all));
    return f;
}

} // namespace Goldrift::App
