// Caller cost per line (p50, p99, p99.9) and lines per second of the log writer, with 1 and
// 4 logging threads, beside
//   - the bare work of the format: the same line formatted, deflated (level 9, sync flush)
//     and enciphered into memory on the caller's thread, with no writer behind it: the
//     limit for this format;
//   - spdlog's asynchronous file logger on the same lines.
// Prints each figure and the ratios ours / peer at the end.

#include "logappender.h"
#include "logblockbuffer.h"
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
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLinesPerThread = 200000;
constexpr int kDistinctLines = 4096;

// Lines like the client's: fixed texts with changing numbers and names.
const std::vector<std::string> &lines()
{
    static const std::vector<std::string> texts = [] {
        const char *const pages[] = { "meeting", "cloud", "chat", "contact", "course" };
        std::vector<std::string> result;
        unsigned seed = 4711;
        for (int i = 0; i < kDistinctLines; ++i) {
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

struct Samples
{
    std::vector<uint32_t> ns;
};

std::mutex g_samplesMutex;
std::map<std::string, Samples> g_samples; // by "<name>/threads:<n>"
std::map<std::string, double> g_rates; // lines per second, by the run's full name

class Timer
{
public:
    Timer() { m_ns.reserve(kLinesPerThread); }
    template<typename F> void time(F &&f)
    {
        const auto start = std::chrono::steady_clock::now();
        f();
        const auto end = std::chrono::steady_clock::now();
        m_ns.push_back(
            uint32_t(std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count()));
    }
    void hand(const std::string &name)
    {
        std::lock_guard<std::mutex> lock(g_samplesMutex);
        auto &samples = g_samples[name].ns;
        samples.insert(samples.end(), m_ns.begin(), m_ns.end());
    }

private:
    std::vector<uint32_t> m_ns;
};

void benchBare(benchmark::State &state)
{
    static std::vector<uint8_t> memory(153600);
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
            if (buffer.contentLength() >= 51200) {
                spent.clear();
                buffer.takeOut(spent);
            }
        });
    }
    state.SetItemsProcessed(state.iterations());
    timer.hand("bare/threads:1");
}

void benchWriter(benchmark::State &state)
{
    Timer timer;
    const auto &texts = lines();
    int i = state.thread_index() * 997;
    for (auto _ : state) {
        const std::string &text = texts[size_t(i++ % kDistinctLines)];
        timer.time([&] {
            LogKit::XLogger(LogKit::Info, "", __FILE__, "void ImMgr::showPage(const QString&)",
                            __LINE__)
                .write(text.c_str());
        });
    }
    state.SetItemsProcessed(state.iterations());
    timer.hand("writer/threads:" + std::to_string(state.threads()));
}

std::shared_ptr<spdlog::logger> g_spdlog;

void benchSpdlog(benchmark::State &state)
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
    timer.hand("spdlog/threads:" + std::to_string(state.threads()));
}

// Lines per second of each run over its wall time, kept for the summary.
class Collector : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const auto it = run.counters.find("items_per_second");
            if (it != run.counters.end()) {
                std::lock_guard<std::mutex> lock(g_samplesMutex);
                g_rates[run.benchmark_name()] = it->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

double percentile(std::vector<uint32_t> values, double p)
{
    if (values.empty())
        return 0;
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size())));
    std::nth_element(values.begin(), values.begin() + long(at), values.end());
    return values[at];
}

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

void printSummary()
{
    struct Row
    {
        const char *label;
        const char *name;
        int threads;
    };
    const Row rows[] = {
        { "bare work, 1 thread", "bare", 1 },       { "writer, 1 thread", "writer", 1 },
        { "writer, 4 threads", "writer", 4 },       { "spdlog async, 1 thread", "spdlog", 1 },
        { "spdlog async, 4 threads", "spdlog", 4 },
    };
    std::printf("\n%-26s %10s %10s %10s %14s\n", "caller cost per line", "p50 ns", "p99 ns",
                "p99.9 ns", "lines/s");
    std::map<std::string, std::vector<double>> figures;
    for (const Row &row : rows) {
        const std::vector<uint32_t> &ns
            = g_samples[std::string(row.name) + "/threads:" + std::to_string(row.threads)].ns;
        const std::vector<double> f = { percentile(ns, 0.5), percentile(ns, 0.99),
                                        percentile(ns, 0.999), rate(row.name, row.threads) };
        figures[row.label] = f;
        std::printf("%-26s %10.0f %10.0f %10.0f %14.0f\n", row.label, f[0], f[1], f[2], f[3]);
    }
    auto ratio = [&](const char *ours, const char *peer) {
        const auto &a = figures[ours];
        const auto &b = figures[peer];
        std::printf("%-26s %10.2f %10.2f %10.2f %14.2f   (%s / %s)\n", "ratio", a[0] / b[0],
                    a[1] / b[1], a[2] / b[2], a[3] / b[3], ours, peer);
    };
    std::printf("\nratios ours / peer (cost: lower is better; lines/s: higher is better)\n");
    ratio("writer, 1 thread", "bare work, 1 thread");
    ratio("writer, 4 threads", "bare work, 1 thread");
    ratio("writer, 1 thread", "spdlog async, 1 thread");
    ratio("writer, 4 threads", "spdlog async, 4 threads");
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\npeak resident memory of the whole run: %ld KiB\n", usage.ru_maxrss);
}

} // namespace

int main(int argc, char **argv)
{
    char folder[] = "/tmp/bench_logwriter_XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string logFolder = std::string(folder) + "/log";
    LogKit::setLogLevel(LogKit::Info);
    setLogMaxFileSize(10 * 1024 * 1024);
    openLogWriter(LogWriterAsync, true, logFolder.c_str(), "bench", kTestLogPublicKey);

    spdlog::init_thread_pool(8192, 1);
    g_spdlog = spdlog::create_async<spdlog::sinks::basic_file_sink_mt>(
        "bench", std::string(folder) + "/spdlog.log", true);

    benchmark::RegisterBenchmark("bare", benchBare)->Iterations(kLinesPerThread)->UseRealTime();
    for (int threads : { 1, 4 }) {
        benchmark::RegisterBenchmark("writer", benchWriter)
            ->Iterations(kLinesPerThread)
            ->UseRealTime()
            ->Threads(threads);
        benchmark::RegisterBenchmark("spdlog", benchSpdlog)
            ->Iterations(kLinesPerThread)
            ->UseRealTime()
            ->Threads(threads);
    }
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    closeLogWriter();
    spdlog::shutdown();
    printSummary();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
