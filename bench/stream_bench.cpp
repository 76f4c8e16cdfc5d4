// How full the streaming keeps the controller's 128-byte receive buffer:
// the controller emulator on a pseudo-terminal, paced like a real one
// (115200 baud on the wire, 2 ms of planner time per line).
//
// Counters: fill_bytes is the mean number of bytes the receive buffer held
// when the planner took a line, fill_pct the same against 128, idle_ms the
// mean time the planner waited for a complete line, lines_per_s the rate.
#include "machine/gerbil.hpp"
#include "tests/machine/grbl_emulator.hpp"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace plumex;
using namespace std::chrono_literals;

// `count` lines of about `length` characters, like a wing program's moves.
std::string moves(int count, int length)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string line = "G1 X" + std::to_string(10 + i % 90) + "." + std::to_string(1000 + i % 9000);
        for (const char axis : {'Y', 'A', 'Z'}) {
            if (static_cast<int>(line.size()) + 12 > length)
                break;
            line += std::string(" ") + axis + std::to_string(20 + i % 70) + "." + std::to_string(1000 + (i * 7) % 9000);
        }
        while (static_cast<int>(line.size()) < length)
            line += '0';
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text;
}

bool waitFinished(Gerbil& engine, std::chrono::seconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        const JobState job = engine.jobState();
        if (job.job_finished && job.streaming_complete)
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

void BM_StreamFill(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    const int lines = 300;
    const std::string program = moves(lines, length);
    double fill = 0;
    double idle = 0;
    double seconds = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        test::GrblEmulator controller;
        controller.setPace(2ms, 115200);
        std::atomic<int> messages{0};
        Gerbil engine([&](const std::string& event, const EventValues&) {
            if (event == "on_msg")
                ++messages;
        });
        engine.cnect(controller.port());
        // The banner, then a message behind it: its boot handling is over.
        if (!controller.waitFor([&] { return messages == 1; }))
            state.SkipWithError("no banner");
        controller.send("\r\n[MSG:booted]\r\n");
        if (!controller.waitFor([&] { return messages == 2; }))
            state.SkipWithError("no connection");
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        engine.stream(program);
        if (!waitFinished(engine, 120s)) {
            state.SkipWithError("the stream did not finish");
            break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto f = controller.fill();
        if (controller.overflowed() || f.linesTaken != lines)
            state.SkipWithError("receive buffer overflow or lines lost");
        fill += f.meanHeld;
        idle += f.idle.count() / f.linesTaken;
        ++runs;
        state.PauseTiming();
        engine.disconnect();
        state.ResumeTiming();
    }
    if (runs > 0) {
        state.counters["fill_bytes"] = fill / runs;
        state.counters["fill_pct"] = 100.0 * fill / runs / 128.0;
        state.counters["idle_ms"] = 1000.0 * idle / runs;
        state.counters["lines_per_s"] = lines * runs / seconds;
    }
}
// Short lines (the planner is the limit) and wing-program moves of 45 and
// 60 characters (the wire is the limit).
BENCHMARK(BM_StreamFill)->Arg(12)->Arg(45)->Arg(60)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
