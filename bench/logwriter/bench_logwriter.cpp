// Caller cost per line (p50, p99, p99.9, largest) and lines per second of the log writer, with
// 1 and 4 logging threads, beside
//   - the bare work of the format: the same line formatted, deflated (level 9, sync flush)
//     and enciphered into memory on the caller's thread, with no writer behind it: the
//     limit for this format. The take-out of a full block (what the writer's thread does)
//     happens between lines, outside the timed work;
//   - spdlog's asynchronous file logger on the same lines with the same prefix fields (level,
//     time with zone, process and thread, tag, file, function, line), once with its blocking
//     8192-slot queue and once with a queue of the same size that never blocks (the oldest
//     line is overwritten);
// and the writer once more with every log file write slowed to 200 ms through the write seam
// (a slow or network disk), where no caller may wait for the disk.
// Every row says how many of its lines did not reach its file (the writer's are replaced by
// overflow notes; the files are decoded after each run) and the process's peak resident
// memory during the row, also above its size before the row.
// The bare work and the writer run in three alternating rounds, each round's ratios are taken
// from neighbouring runs, and the median round is reported: the machine is shared.
// Prints each figure, the ratios ours / peer and the writer's targets at the end.

#include "logappender.h"
#include "logblockbuffer.h"
#include "logdecoder.h"
#include "logfilewrite.h"
#include "logkit.h"
#include "logline.h"
#include "testlogkey.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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
// Lines like the client's: fixed texts with changing numbers and names, each starting with
// the number of the row that logs it ("ImMgr 07: ..."), so that every row's lines can be
// counted in the files. Every row gets the same texts otherwise.
std::vector<std::string> linesOfRow(int row)
{
    const char *const pages[] = { "meeting", "cloud", "chat", "contact", "course" };
    std::vector<std::string> result;
    unsigned seed = 4711;
    for (int i = 0; i < kDistinctLines; ++i) {
        seed = seed * 1103515245u + 12345u;
        char text[256];
        std::snprintf(text, sizeof text,
                      "ImMgr %02d: page %s shown for user %u, %u items loaded in %u ms, request "
                      "id %08x, state %d",
                      row, pages[seed % 5], 100000 + seed % 900000, seed % 300, seed % 2000, seed,
                      int(seed % 7));
        result.emplace_back(text);
    }
    return result;
}

std::vector<std::string> g_lines; // the texts of the row that runs now
int g_rowNumber = 0;

const std::vector<std::string> &lines()
{
    return g_lines;
}

// One entry per timed call, in nanoseconds. 32 bits reach to about 4.29 s for a single call.
struct Samples
{
    std::vector<uint32_t> ns;
};

std::mutex g_samplesMutex;
std::map<std::string, Samples> g_samples; // by "<name>/threads:<n>"
std::map<std::string, double> g_rates; // lines per second, by the run's full name
std::atomic<long> g_rowLines { 0 }; // lines logged by the row that runs now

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
        g_rowLines += long(m_ns.size());
        std::lock_guard<std::mutex> lock(g_samplesMutex);
        auto &samples = g_samples[name].ns;
        samples.insert(samples.end(), m_ns.begin(), m_ns.end());
    }

private:
    std::vector<uint32_t> m_ns;
};

// Per row: lines logged, lines that did not reach the file, peak and start memory in KiB.
struct RowFacts
{
    long logged = 0;
    long dropped = 0;
    long peakKiB = 0;
    long startKiB = 0;
};
std::map<std::string, RowFacts> g_facts; // by "<name>/threads:<n>"
std::string g_row; // the row that runs now, set by its first thread

long ownKiB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    }
    return 0;
}

void markRow(benchmark::State &state, const std::string &name)
{
    if (state.thread_index() == 0)
        g_row = name + "/threads:" + std::to_string(state.threads());
}

std::map<std::string, std::string> g_rowTags; // "ImMgr NN:" by row

// Every row starts its own peak count and its own texts.
void rowSetup(const benchmark::State &)
{
    // spdlog's loggers share one queue: a row must neither inherit the backlog of the row
    // before it nor, with the overwriting queue, overwrite that backlog's lines.
    if (const auto pool = spdlog::thread_pool()) {
        while (pool->queue_size() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    g_lines = linesOfRow(++g_rowNumber);
    std::ofstream("/proc/self/clear_refs") << "5";
    g_row.clear();
    g_rowLines = 0;
    g_facts["next"].startKiB = ownKiB("VmRSS:");
}

void rowTeardown(const benchmark::State &)
{
    RowFacts &facts = g_facts[g_row];
    facts.startKiB = g_facts["next"].startKiB;
    facts.peakKiB = ownKiB("VmHWM:");
    facts.logged = g_rowLines.exchange(0);
    char tag[16];
    std::snprintf(tag, sizeof tag, "ImMgr %02d:", g_rowNumber);
    g_rowTags[g_row] = tag;
}

// Lines of each row that are not in `files`: those of the writer were replaced by overflow
// notes or refused, those of spdlog's queue overwritten.
void countDropped(const std::vector<std::string> &files, bool writerFormat)
{
    std::map<std::string, long> kept;
    const auto take = [&kept](const char *data, size_t length) {
        const char *at = static_cast<const char *>(memmem(data, length, "ImMgr ", 6));
        if (at && size_t(at - data) + 9 <= length)
            ++kept[std::string(at, 9)];
    };
    const LogDecoder decoder(kTestLogPrivateKey);
    for (const std::string &path : files) {
        std::ifstream file(path, std::ios::binary);
        if (writerFormat) {
            const std::string bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
            // The lines point into the decoded blocks: the log must outlive them.
            const DecodedLog log = decoder.decode(QByteArray::fromStdString(bytes));
            for (const QByteArray &line : log.lines())
                take(line.constData(), size_t(line.size()));
        } else {
            std::string line;
            while (std::getline(file, line))
                take(line.data(), line.size());
        }
    }
    for (auto &entry : g_facts) {
        const auto tag = g_rowTags.find(entry.first);
        if (tag == g_rowTags.end())
            continue;
        const bool writerRow = entry.first.rfind("writer", 0) == 0;
        if (writerRow == writerFormat && entry.first.rfind("bare", 0) != 0)
            entry.second.dropped = entry.second.logged - kept[tag->second];
    }
}

void benchBare(benchmark::State &state, const std::string &name)
{
    markRow(state, name);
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
        });
        // The writer's thread takes full blocks out; callers never pay for it.
        if (buffer.contentLength() >= 51200) {
            spent.clear();
            buffer.takeOut(spent);
        }
    }
    state.SetItemsProcessed(state.iterations());
    timer.hand(name + "/threads:1");
}

void benchWriter(benchmark::State &state, const std::string &name)
{
    markRow(state, name);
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
    timer.hand(name + "/threads:" + std::to_string(state.threads()));
}

void benchSpdlog(benchmark::State &state, const std::string &name,
                 std::shared_ptr<spdlog::logger> logger)
{
    markRow(state, name);
    Timer timer;
    const auto &texts = lines();
    int i = state.thread_index() * 997;
    for (auto _ : state) {
        const std::string &text = texts[size_t(i++ % kDistinctLines)];
        timer.time([&] {
            logger->log(spdlog::source_loc { __FILE__, __LINE__, "showPage" }, spdlog::level::info,
                        text);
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
        const char *name; // for the dropped lines and memory; rounds: the largest of them
        int threads;
    };
    const Row rows[] = {
        { "bare work, 1 thread", medianFigures("bare", 1), "bare", 1 },
        { "writer, 1 thread", medianFigures("writer", 1), "writer", 1 },
        { "writer, 4 threads", medianFigures("writer", 4), "writer", 4 },
        { "spdlog blocking, 1 thr.", figuresOf("spdlog-blocking", 1), "spdlog-blocking", 1 },
        { "spdlog blocking, 4 thr.", figuresOf("spdlog-blocking", 4), "spdlog-blocking", 4 },
        { "spdlog overrun, 1 thr.", figuresOf("spdlog-overrun", 1), "spdlog-overrun", 1 },
        { "spdlog overrun, 4 thr.", figuresOf("spdlog-overrun", 4), "spdlog-overrun", 4 },
        { "writer slow disk, 1 thr.", figuresOf("writer-slow-disk", 1), "writer-slow-disk", 1 },
        { "writer slow disk, 4 thr.", figuresOf("writer-slow-disk", 4), "writer-slow-disk", 4 },
    };
    const auto factsOf = [](const Row &row) {
        RowFacts result;
        const std::string suffix = "/threads:" + std::to_string(row.threads);
        const auto take = [&](const std::string &key) {
            const auto it = g_facts.find(key);
            if (it == g_facts.end())
                return;
            result.logged = std::max(result.logged, it->second.logged);
            result.dropped = std::max(result.dropped, it->second.dropped);
            if (it->second.peakKiB > result.peakKiB) {
                result.peakKiB = it->second.peakKiB;
                result.startKiB = it->second.startKiB;
            }
        };
        take(row.name + suffix);
        for (int round = 0; round < kRounds; ++round)
            take(roundName(row.name, round) + suffix);
        return result;
    };
    std::printf("\n%-26s %10s %10s %10s %12s %14s %16s %9s %9s\n", "caller cost per line", "p50 ns",
                "p99 ns", "p99.9 ns", "largest ns", "lines/s", "dropped lines", "peak MiB", "+MiB");
    std::map<std::string, Figures> figures;
    for (const Row &row : rows) {
        figures[row.label] = row.f;
        const RowFacts facts = factsOf(row);
        char dropped[48];
        std::snprintf(dropped, sizeof dropped, "%ld (%.1f %%)", facts.dropped,
                      facts.logged ? 100.0 * double(facts.dropped) / double(facts.logged) : 0.0);
        std::printf("%-26s %10.0f %10.0f %10.0f %12.0f %14.0f %16s %9.1f %9.1f\n", row.label,
                    row.f.p50, row.f.p99, row.f.p999, row.f.max, row.f.rate, dropped,
                    facts.peakKiB / 1024.0, (facts.peakKiB - facts.startKiB) / 1024.0);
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
    ratio("writer, 1 thread", "spdlog blocking, 1 thr.");
    ratio("writer, 4 threads", "spdlog blocking, 4 thr.");
    ratio("writer, 1 thread", "spdlog overrun, 1 thr.");
    ratio("writer, 4 threads", "spdlog overrun, 4 thr.");

    // The writer's targets, each ratio taken within a round (neighbouring runs).
    struct Target
    {
        const char *label;
        double (*value)(int round);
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
              return figuresOf(roundName("writer", r), 4).p999
                  / figuresOf(roundName("bare", r), 1).p999;
          },
          true, 3.0 },
        { "writer 4 threads lines/s / bare",
          [](int r) {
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
        const double m = median(values);
        const bool met = target.atMost ? m <= target.limit : m >= target.limit;
        std::printf("%-40s %6.2f  [%s]  %s %.1f: %s\n", target.label, m, each.c_str(),
                    target.atMost ? "at most" : "at least", target.limit, met ? "met" : "MISSED");
    }
    for (int threads : { 1, 4 }) {
        const double largest = figuresOf("writer-slow-disk", threads).max / 1e6;
        const std::vector<uint32_t> &ns
            = g_samples["writer-slow-disk/threads:" + std::to_string(threads)].ns;
        const long over
            = std::count_if(ns.begin(), ns.end(), [](uint32_t v) { return v >= 5000000; });
        std::printf("%-40s %6.2f ms  below 5 ms: %s (%ld of %zu calls took 5 ms or more)\n",
                    threads == 1 ? "slow disk, largest cost, 1 thread"
                                 : "slow disk, largest cost, 4 threads",
                    largest, largest < 5 ? "met" : "MISSED", over, ns.size());
    }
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

    // The writer's prefix fields in spdlog's terms; spdlog gets the function's short name as
    // its own macros give it.
    spdlog::init_thread_pool(8192, 1);
    const char *const pattern = "[%L][%Y-%m-%d %z %H:%M:%S.%e][%P, %t][][%s, %!, %#][%v";
    std::map<std::string, std::string> spdlogFiles; // by row
    std::vector<std::shared_ptr<spdlog::logger>> spdlogs;

    for (int round = 0; round < kRounds; ++round) {
        const std::string bare = roundName("bare", round);
        const std::string writer = roundName("writer", round);
        benchmark::RegisterBenchmark(bare.c_str(), benchBare, bare)
            ->Iterations(kLinesPerThread)
            ->UseRealTime()
            ->Setup(rowSetup)
            ->Teardown(rowTeardown);
        for (int threads : { 1, 4 })
            benchmark::RegisterBenchmark(writer.c_str(), benchWriter, writer)
                ->Iterations(kLinesPerThread)
                ->UseRealTime()
                ->Threads(threads)
                ->Setup(rowSetup)
                ->Teardown(rowTeardown);
    }
    for (const char *policy : { "spdlog-blocking", "spdlog-overrun" }) {
        for (int threads : { 1, 4 }) {
            const std::string row = std::string(policy) + "/threads:" + std::to_string(threads);
            const std::string file
                = std::string(folder) + "/" + policy + "-" + std::to_string(threads) + ".log";
            std::shared_ptr<spdlog::logger> logger = std::strcmp(policy, "spdlog-blocking") == 0
                ? spdlog::create_async<spdlog::sinks::basic_file_sink_mt>(row, file, true)
                : spdlog::create_async_nb<spdlog::sinks::basic_file_sink_mt>(row, file, true);
            logger->set_pattern(pattern);
            spdlogs.push_back(logger);
            spdlogFiles[row] = file;
            benchmark::RegisterBenchmark(policy, benchSpdlog, std::string(policy), logger)
                ->Iterations(kLinesPerThread)
                ->UseRealTime()
                ->Threads(threads)
                ->Setup(rowSetup)
                ->Teardown(rowTeardown);
        }
    }
    for (int threads : { 1, 4 }) {
        benchmark::RegisterBenchmark("writer-slow-disk", benchWriterSlowDisk,
                                     std::string("writer-slow-disk"))
            ->Iterations(kSlowDiskLinesPerThread)
            ->UseRealTime()
            ->Threads(threads)
            ->Setup(rowSetup)
            ->Teardown(rowTeardown);
    }
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    closeLogWriter();
    // The registered runs still hold the loggers: their files' last lines only reach the
    // disk through a flush, which the pool carries out before it ends.
    for (const auto &logger : spdlogs)
        logger->flush();
    spdlogs.clear();
    spdlog::shutdown();
    // Every line that was kept is in its file now.
    std::vector<std::string> logFiles, spdlogPaths;
    for (const auto &entry : std::filesystem::directory_iterator(logFolder)) {
        if (entry.path().extension() == ".xlog")
            logFiles.push_back(entry.path().string());
    }
    for (const auto &entry : spdlogFiles)
        spdlogPaths.push_back(entry.second);
    countDropped(logFiles, true);
    countDropped(spdlogPaths, false);
    printSummary();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
