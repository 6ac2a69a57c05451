// Caller cost per line (p50, p99, p99.9, largest) and lines per second of the log writer, with
// 1 and 4 logging threads, beside
//   - the bare work of the format: the same line formatted, deflated (level 9, sync flush)
//     and enciphered into memory on the caller's thread, with no writer behind it: the
//     limit for this format;
//   - spdlog's asynchronous file logger on the same lines;
// and the writer once more with every log file write slowed to 200 ms through the write seam
// (a slow or network disk), where no caller may wait for the disk.
// The bare work and the writer run in three alternating rounds, each round's ratios are taken
// from neighbouring runs, and the median round is reported: the machine is shared.
// Prints each figure, the ratios ours / peer and the writer's targets at the end.

#include "logappender.h"
#include "logblockbuffer.h"
#include "logfilewrite.h"
#include "logkit.h"
#include "logline.h"
#include "testlogkey.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <spdlog/async.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Iterations are counted per thread, so a run with 4 threads logs 800000 lines in all.
constexpr int kLinesPerThread = 200000;
constexpr int kDistinctLines = 4096;
constexpr int kRounds = 3;
constexpr int kSlowDiskLinesPerThread = 50000;
constexpr int kSlowDiskWriteMs = 200;

// Lines like the client's: fixed texts with changing numbers and names.
const std::vector<std::string> &lines()
{
    // Built once, on the first call. The benchmarks call lines() before their loops, so building
    // the texts never falls into a timed sample.
    static const std::vector<std::string> texts = [] {
        const char *const pages[] = { "meeting", "cloud", "chat", "contact", "course" };
        std::vector<std::string> result;
        unsigned seed = 4711;
        for (int i = 0; i < kDistinctLines; ++i) {
            // A linear congruential step from a fixed start: every execution logs the same texts,
            // and the unsigned arithmetic wraps around by definition.
            seed = seed * 1103515245u + 12345u;
            char text[256];
            std::snprintf(text, sizeof text,
                          "ImMgr: page %s shown for user %u, %u items loaded in %u ms, request "
                          "id %08x, state %d",
                          pages[seed % 5], 100000 + seed % 900000, seed % 300, seed % 2000, seed,
                          int(seed % 7));
            result.emplace_back(text);
        }
        return result;
    }();
    return texts;
}

// One entry per timed call, in nanoseconds. 32 bits reach to about 4.29 s for a single call.
struct Samples
{
    std::vector<uint32_t> ns;
};

// Guards both maps while benchmarks run, since several threads hand in samples. The summary reads
// them without the lock, after the runs have ended.
std::mutex g_samplesMutex;
std::map<std::string, Samples> g_samples; // by "<name>/threads:<n>"
std::map<std::string, double> g_rates; // lines per second, by the run's full name

// Every benchmark thread has a Timer of its own, so storing a sample needs no lock and threads do
// not disturb each other's timing. The samples are merged once, after the loop.
class Timer
{
public:
    // Reserved up front, so that no reallocation happens between timed calls.
    Timer() { m_ns.reserve(kLinesPerThread); }
    template<typename F> void time(F &&f)
    {
        const auto start = std::chrono::steady_clock::now();
        f();
        const auto end = std::chrono::steady_clock::now();
        // Stored after the end time was read, so the cost of storing is not part of the sample.
        m_ns.push_back(
            uint32_t(std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count()));
    }
    // Appends instead of replacing: the four threads of one run use the same name and end up in
    // one list, over which the percentiles are taken.
    void hand(const std::string &name)
    {
        std::lock_guard<std::mutex> lock(g_samplesMutex);
        auto &samples = g_samples[name].ns;
        samples.insert(samples.end(), m_ns.begin(), m_ns.end());
    }

private:
    std::vector<uint32_t> m_ns;
};

// Runs in a single thread, which is why its sample key always ends in "/threads:1". Everything a
// line needs, from reading the clock to writing into the buffer, happens inside the timed call.
void benchBare(benchmark::State &state, const std::string &name)
{
    std::vector<uint8_t> memory(153600);
    LogBlockBuffer buffer(memory.data(), memory.size(), true, kTestLogPublicKey);
    std::string spent;
    Timer timer;
    const auto &texts = lines();
    int i = 0;
    for (auto _ : state) {
        const std::string &text = texts[size_t(i++ % kDistinctLines)];
        timer.time([&] {
            LogKit::LineInfo info;
            info.level = LogKit::Info;
            info.tag = "";
            info.fileName = __FILE__;
            info.functionName = "void ImMgr::showPage(const QString&)";
            info.line = __LINE__;
            timeval now {};
            gettimeofday(&now, nullptr);
            info.timeSeconds = now.tv_sec;
            info.timeMicroseconds = int32_t(now.tv_usec);
            info.pid = LogKit::processId();
            info.tid = LogKit::threadId();
            info.mainTid = LogKit::mainThreadId();
            char line[kLogLineBufferSize];
            LogTextBuffer formatted { line, sizeof line, 0 };
            formatLogLine(&info, text.c_str(), formatted);
            buffer.write(line, formatted.length);
            // Emptied at a third of the 153600 bytes, well before the memory is full. This stays
            // inside the timing, so the line that crosses the limit carries the cost of emptying.
            if (buffer.contentLength() >= 51200) {
                spent.clear();
                buffer.takeOut(spent);
            }
        });
    }
    state.SetItemsProcessed(state.iterations());
    timer.hand(name + "/threads:1");
}

void benchWriter(benchmark::State &state, const std::string &name)
{
    Timer timer;
    const auto &texts = lines();
    // Threads start 997 texts apart, thread 3 at text 2991, so they do not log the same sequence
    // in step.
    int i = state.thread_index() * 997;
    for (auto _ : state) {
        const std::string &text = texts[size_t(i++ % kDistinctLines)];
        // Times what the calling thread spends on building the logger object and handing over the
        // line. The writer was opened in its asynchronous mode in main.
        timer.time([&] {
            LogKit::XLogger(LogKit::Info, "", __FILE__, "void ImMgr::showPage(const QString&)",
                            __LINE__)
                .write(text.c_str());
        });
    }
    state.SetItemsProcessed(state.iterations());
    timer.hand(name + "/threads:" + std::to_string(state.threads()));
}

// Set in main before the benchmarks start; the logging threads only use it.
std::shared_ptr<spdlog::logger> g_spdlog;

void benchSpdlog(benchmark::State &state, const std::string &name)
{
    Timer timer;
    const auto &texts = lines();
    int i = state.thread_index() * 997;
    for (auto _ : state) {
        const std::string &text = texts[size_t(i++ % kDistinctLines)];
        timer.time([&] {
            g_spdlog->log(spdlog::source_loc { __FILE__, __LINE__, "showPage" },
                          spdlog::level::info, text);
        });
    }
    state.SetItemsProcessed(state.iterations());
    timer.hand(name + "/threads:" + std::to_string(state.threads()));
}

// The disk of the slow run: every log file write takes 200 ms more.
size_t slowDiskWrite(const void *data, size_t length, FILE *file)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(kSlowDiskWriteMs));
    // The data is still really written after the delay. An element size of 1 makes the result a
    // count of bytes.
    return std::fwrite(data, 1, length, file);
}

void benchWriterSlowDisk(benchmark::State &state, const std::string &name)
{
    // One thread installs the slow write for all. The library holds every thread at the start of
    // the loop until all have arrived and lets none leave before all are done, so no line is
    // logged before the function is set or after it is removed again.
    if (state.thread_index() == 0)
        setLogFileWriteFunction(slowDiskWrite);
    benchWriter(state, name);
    if (state.thread_index() == 0)
        setLogFileWriteFunction(nullptr);
}

// Lines per second of each run over its wall time, kept for the summary.
class Collector : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // The library derives this counter from SetItemsProcessed. With UseRealTime it refers
            // to wall time, so for 4 threads it is their combined rate. A run without the counter
            // leaves no entry, and rate() then yields 0.
            const auto it = run.counters.find("items_per_second");
            if (it != run.counters.end()) {
                std::lock_guard<std::mutex> lock(g_samplesMutex);
                g_rates[run.benchmark_name()] = it->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Takes a copy, because nth_element reorders the values and the caller's samples are used again
// for the next percentile.
double percentile(std::vector<uint32_t> values, double p)
{
    if (values.empty())
        return 0;
    // For 200000 samples, p = 0.5 gives index 100000 and p = 0.99 gives 198000. The minimum keeps
    // p = 1 on the last element. nth_element then puts the right value at that index without
    // sorting everything.
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size())));
    std::nth_element(values.begin(), values.begin() + long(at), values.end());
    return values[at];
}

// The library extends the registered name, for example to
// "writer/round:0/iterations:200000/real_time/threads:4", so the start and the thread part are
// compared separately. The added slash keeps "writer" from matching "writer-slow-disk". A run
// registered without Threads(), like the bare one, has no thread part and counts as one thread.
double rate(const std::string &name, int threads)
{
    for (const auto &entry : g_rates) {
        const bool threaded = entry.first.find("/threads:") != std::string::npos;
        if (entry.first.rfind(name + "/", 0) == 0
            && (threaded
                    ? entry.first.find("/threads:" + std::to_string(threads)) != std::string::npos
                    : threads == 1))
            return entry.second;
    }
    return 0;
}

struct Figures
{
    double p50 = 0, p99 = 0, p999 = 0, max = 0, rate = 0;
};

Figures figuresOf(const std::string &name, int threads)
{
    // A run that did not take place, for instance because of a benchmark filter, gets an empty
    // list here, and its figures are 0.
    const std::vector<uint32_t> &ns = g_samples[name + "/threads:" + std::to_string(threads)].ns;
    Figures f;
    f.p50 = percentile(ns, 0.5);
    f.p99 = percentile(ns, 0.99);
    f.p999 = percentile(ns, 0.999);
    f.max = ns.empty() ? 0 : *std::max_element(ns.begin(), ns.end());
    f.rate = rate(name, threads);
    return f;
}

// Serves both for registering a benchmark and for finding its results, for example
// "writer/round:2", so both sides always agree on the name.
std::string roundName(const char *name, int round)
{
    return std::string(name) + "/round:" + std::to_string(round);
}

// Meant for the three rounds, where index 3 / 2 = 1 is the middle: 0.9, 1.3 and 1.1 give 1.1. An
// even count would yield the upper of the middle two.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void printSummary()
{
    // The figures of the median round by each column; spdlog and the slow disk run once.
    auto medianFigures = [](const char *name, int threads) {
        // Each column gets its own median, so the p50 in a row may stem from another round than
        // the p99 beside it.
        std::vector<double> p50, p99, p999, max, rate;
        for (int round = 0; round < kRounds; ++round) {
            const Figures f = figuresOf(roundName(name, round), threads);
            p50.push_back(f.p50);
            p99.push_back(f.p99);
            p999.push_back(f.p999);
            max.push_back(f.max);
            rate.push_back(f.rate);
        }
        return Figures { median(p50), median(p99), median(p999), median(max), median(rate) };
    };
    struct Row
    {
        const char *label;
        Figures f;
    };
    const Row rows[] = {
        { "bare work, 1 thread", medianFigures("bare", 1) },
        { "writer, 1 thread", medianFigures("writer", 1) },
        { "writer, 4 threads", medianFigures("writer", 4) },
        { "spdlog async, 1 thread", figuresOf("spdlog", 1) },
        { "spdlog async, 4 threads", figuresOf("spdlog", 4) },
        { "writer slow disk, 1 thread", figuresOf("writer-slow-disk", 1) },
        { "writer slow disk, 4 thr.", figuresOf("writer-slow-disk", 4) },
    };
    std::printf("\n%-26s %10s %10s %10s %12s %14s\n", "caller cost per line", "p50 ns", "p99 ns",
                "p99.9 ns", "largest ns", "lines/s");
    // Keyed by the row labels, so the texts passed to ratio below must match a label exactly;
    // another text would silently yield figures of 0.
    std::map<std::string, Figures> figures;
    for (const Row &row : rows) {
        figures[row.label] = row.f;
        std::printf("%-26s %10.0f %10.0f %10.0f %12.0f %14.0f\n", row.label, row.f.p50, row.f.p99,
                    row.f.p999, row.f.max, row.f.rate);
    }
    auto ratio = [&](const char *ours, const char *peer) {
        const Figures &a = figures[ours];
        const Figures &b = figures[peer];
        std::printf("%-26s %10.2f %10.2f %10.2f %12.2f %14.2f   (%s / %s)\n", "ratio",
                    a.p50 / b.p50, a.p99 / b.p99, a.p999 / b.p999, a.max / b.max, a.rate / b.rate,
                    ours, peer);
    };
    std::printf("\nratios ours / peer (cost: lower is better; lines/s: higher is better)\n");
    ratio("writer, 1 thread", "bare work, 1 thread");
    ratio("writer, 4 threads", "bare work, 1 thread");
    ratio("writer, 1 thread", "spdlog async, 1 thread");
    ratio("writer, 4 threads", "spdlog async, 4 threads");

    // The writer's targets, each ratio taken within a round (neighbouring runs).
    struct Target
    {
        const char *label;
        // Computes the ratio of a single round. The lambdas below capture nothing and therefore
        // convert to this plain function pointer.
        double (*value)(int round);
        // Chooses the direction of the limit: true for costs, which must stay below it, false for
        // the line rate, which must reach it.
        bool atMost;
        double limit;
    };
    const Target targets[] = {
        { "writer 1 thread p99 / bare p99",
          [](int r) {
              return figuresOf(roundName("writer", r), 1).p99
                  / figuresOf(roundName("bare", r), 1).p99;
          },
          true, 1.2 },
        { "writer 4 threads p99.9 / bare p99.9",
          [](int r) {
              // The bare work exists with one thread only, so the writer's 4 threads are held
              // against that single-threaded figure too.
              return figuresOf(roundName("writer", r), 4).p999
                  / figuresOf(roundName("bare", r), 1).p999;
          },
          true, 3.0 },
        { "writer 4 threads lines/s / bare",
          [](int r) {
              // The combined rate of 4 logging threads must at least equal what one thread reaches
              // with the bare work.
              return figuresOf(roundName("writer", r), 4).rate
                  / figuresOf(roundName("bare", r), 1).rate;
          },
          false, 1.0 },
    };
    std::printf("\ntargets (median of %d rounds; the rounds in brackets)\n", kRounds);
    for (const Target &target : targets) {
        std::vector<double> values;
        std::string each;
        for (int round = 0; round < kRounds; ++round) {
            values.push_back(target.value(round));
            char text[32];
            std::snprintf(text, sizeof text, "%s%.2f", round ? " " : "", values.back());
            each += text;
        }
        // Rounds of 1.05, 1.25 and 1.08 give 1.08, which meets a limit of 1.2 although one round
        // lies above it.
        const double m = median(values);
        const bool met = target.atMost ? m <= target.limit : m >= target.limit;
        std::printf("%-40s %6.2f  [%s]  %s %.1f: %s\n", target.label, m, each.c_str(),
                    target.atMost ? "at most" : "at least", target.limit, met ? "met" : "MISSED");
    }
    for (int threads : { 1, 4 }) {
        const double largest = figuresOf("writer-slow-disk", threads).max / 1e6;
        const std::vector<uint32_t> &ns
            = g_samples["writer-slow-disk/threads:" + std::to_string(threads)].ns;
        // Counts samples from 5 ms, given in nanoseconds. The target is met exactly when this
        // count is 0. A caller that waited for even one delayed write would show about 200 ms, far
        // above the limit.
        const long over
            = std::count_if(ns.begin(), ns.end(), [](uint32_t v) { return v >= 5000000; });
        std::printf("%-40s %6.2f ms  below 5 ms: %s (%ld of %zu calls took 5 ms or more)\n",
                    threads == 1 ? "slow disk, largest cost, 1 thread"
                                 : "slow disk, largest cost, 4 threads",
                    largest, largest < 5 ? "met" : "MISSED", over, ns.size());
    }
    rusage usage {};
    // Covers the whole process, including the stored samples and spdlog, so it is not the memory
    // of the log writer alone. Linux gives the value in KiB.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\npeak resident memory of the whole run: %ld KiB\n", usage.ru_maxrss);
}

} // namespace

int main(int argc, char **argv)
{
    // A writable array, because mkdtemp replaces the six X characters in place.
    char folder[] = "/tmp/bench_logwriter_XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string logFolder = std::string(folder) + "/log";
    LogKit::setLogLevel(LogKit::Info);
    setLogMaxFileSize(10 * 1024 * 1024);
    // Uses the same key as the buffer in benchBare, so both sides do their enciphering with the
    // same input.
    openLogWriter(LogWriterAsync, true, logFolder.c_str(), "bench", kTestLogPublicKey);

    // Must come before create_async, which uses the pool that exists at that time. One worker
    // serves a queue of 8192 entries; when it is full the caller waits, and that wait is part of
    // spdlog's samples.
    spdlog::init_thread_pool(8192, 1);
    g_spdlog = spdlog::create_async<spdlog::sinks::basic_file_sink_mt>(
        "bench", std::string(folder) + "/spdlog.log", true);

    // Benchmarks run in the order of their registration, so the bare work and the writer of one
    // round follow each other directly and see a similar load on the machine.
    for (int round = 0; round < kRounds; ++round) {
        const std::string bare = roundName("bare", round);
        const std::string writer = roundName("writer", round);
        // A fixed iteration count keeps the library from making trial runs to find one; their
        // samples would land under the same name. UseRealTime bases the rate on wall time instead
        // of CPU time.
        benchmark::RegisterBenchmark(bare.c_str(), benchBare, bare)
            ->Iterations(kLinesPerThread)
            ->UseRealTime();
        for (int threads : { 1, 4 })
            benchmark::RegisterBenchmark(writer.c_str(), benchWriter, writer)
                ->Iterations(kLinesPerThread)
                ->UseRealTime()
                ->Threads(threads);
    }
    for (int threads : { 1, 4 }) {
        benchmark::RegisterBenchmark("spdlog", benchSpdlog, std::string("spdlog"))
            ->Iterations(kLinesPerThread)
            ->UseRealTime()
            ->Threads(threads);
    }
    for (int threads : { 1, 4 }) {
        benchmark::RegisterBenchmark("writer-slow-disk", benchWriterSlowDisk,
                                     std::string("writer-slow-disk"))
            ->Iterations(kSlowDiskLinesPerThread)
            ->UseRealTime()
            ->Threads(threads);
    }
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    // Both loggers are closed before the folder is removed below, since their files lie in it.
    closeLogWriter();
    spdlog::shutdown();
    printSummary();
    // With an error code remove_all does not throw, so a leftover folder cannot spoil a finished
    // run.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
