// Ours against a reference in the same run: each iteration times our work and then the
// reference on the same input, so both meet the same load on the machine; the row shows our
// time, the reference's (ref_ms) and their ratio (ours / reference). A reference program that
// is not installed skips the row with a message saying which. Peak memory of a reference
// program is its own (ref_peak_MB), read through /usr/bin/time where that is installed: a
// child's own count would hold the memory of this program, which started it.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

// The program `name` on the search path, or empty.
inline std::string FindProgram(const char* name) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (!candidate.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

struct ReferenceRun {
    bool ok = false;
    double seconds = 0;
    double peakMb = -1; // unknown without /usr/bin/time
};

// Runs argv (argv[0] a path) without a shell, its output dropped; the time is the wall time
// from start to end, as a person waiting for it sees it.
inline ReferenceRun RunReference(const std::vector<std::string>& argv) {
    static const std::string timer = ::access("/usr/bin/time", X_OK) == 0 ? "/usr/bin/time" : "";
    // Where /usr/bin/time writes the peak; removed when the run ends.
    struct PeakFile {
        std::string path;
        PeakFile() {
            char name[] = "/tmp/kelvane-bench-peak-XXXXXX";
            const int fd = ::mkstemp(name);
            if (fd >= 0) {
                ::close(fd);
                path = name;
            }
        }
        ~PeakFile() {
            if (!path.empty())
                ::unlink(path.c_str());
        }
    };
    static const PeakFile peak;
    const std::string& peakFile = peak.path;
    std::vector<std::string> full;
    if (!timer.empty() && !peakFile.empty())
        full = {timer, "-f", "%M", "-o", peakFile};
    full.insert(full.end(), argv.begin(), argv.end());
    std::vector<char*> args;
    for (std::string& a : full)
        args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ReferenceRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (run.ok && full.size() > argv.size()) {
        std::ifstream in(peakFile);
        double kb = 0;
        if (in >> kb)
            run.peakMb = kb / 1024.0;
    }
    return run;
}

// Our peak resident memory since the last ResetPeak, in megabytes.
inline void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
inline double PeakMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return -1;
}
inline double ResidentMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return -1;
}

// Sums of the interleaved timings of one benchmark row.
class Versus {
public:
    explicit Versus(benchmark::State& state) : m_state(state) {}

    // Times ours once and reports it as the iteration's time (the row must UseManualTime).
    template <class F> void Ours(F&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        AddOurs(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Ours timed elsewhere (another process), in seconds.
    void AddOurs(double seconds) {
        m_ours += seconds;
        ++m_oursCount;
        m_state.SetIterationTime(seconds);
    }
    // A reference that is work of our own (the goal's other side), timed the same way.
    template <class F> void ReferenceWork(F&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        m_ref += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++m_refCount;
    }
    // A reference program; false (and the row skipped) when it failed.
    bool ReferenceProgram(const std::vector<std::string>& argv) {
        const ReferenceRun run = RunReference(argv);
        if (!run.ok) {
            m_state.SkipWithError(("the reference failed: " + argv[0]).c_str());
            return false;
        }
        m_ref += run.seconds;
        ++m_refCount;
        if (run.peakMb > m_refPeakMb)
            m_refPeakMb = run.peakMb;
        return true;
    }
    double OursMeanMs() const { return m_oursCount ? m_ours / m_oursCount * 1e3 : 0; }

    // Puts the reference's figure and the ratio into the row, under the names given.
    void Report(const char* refName = "ref_ms", const char* ratioName = "ratio") {
        if (m_oursCount == 0 || m_refCount == 0)
            return;
        const double ours = m_ours / m_oursCount, ref = m_ref / m_refCount;
        m_state.counters[refName] = ref * 1e3;
        m_state.counters[ratioName] = ref > 0 ? ours / ref : 0;
        if (m_refPeakMb >= 0)
            m_state.counters["ref_peak_MB"] = m_refPeakMb;
    }

private:
    benchmark::State& m_state;
    double m_ours = 0, m_ref = 0;
    int m_oursCount = 0, m_refCount = 0;
    double m_refPeakMb = -1;
};

// Skips the row with a clear message when the reference program is missing; its path else.
inline std::string RequireProgram(benchmark::State& state, const char* name) {
    std::string path = FindProgram(name);
    if (path.empty())
        state.SkipWithError(
            (std::string(name) + " is not installed: no reference to compare with").c_str());
    return path;
}

// The import rows: a small, a usual and a big file, five timed runs each.
inline void ImportSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Iterations(5)->Unit(
        benchmark::kMillisecond);
}

} // namespace bench
