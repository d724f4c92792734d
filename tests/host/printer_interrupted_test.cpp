// A process killed while it prints leaves in prn every job it printed before whole, in order:
// a child prints numbered jobs one after another until it is killed with SIGKILL after a random
// delay; prn must then be those jobs, whole, followed at most by the start of the next one.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "host/printer_device.h"
#include "tests/support/scratch_dir.h"

namespace vorelin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Job n: a line of text naming it, of a length that changes with n, and a line feed.
Bytes Job(int n) {
    std::string text = "job " + std::to_string(n) + " " + std::string(20 + n % 37, 'x') + "\r\n";
    return {text.begin(), text.end()};
}

Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return {bytes.begin(), bytes.end()};
}

// How many whole jobs, from job `first` on, prn holds in order; -1 when what follows them is
// not the start of the next job.
int WholeJobs(const Bytes& prn, int first) {
    std::size_t at = 0;
    int n = first;
    for (;; ++n) {
        const Bytes job = Job(n);
        const std::size_t left = prn.size() - at;
        if (left == 0)
            return n - first;
        if (left < job.size()) {
            const bool start =
                std::equal(prn.begin() + static_cast<long>(at), prn.end(), job.begin());
            return start ? n - first : -1;
        }
        if (!std::equal(job.begin(), job.end(), prn.begin() + static_cast<long>(at)))
            return -1;
        at += job.size();
    }
}

TEST(PrinterInterrupted, EveryEarlierJobStaysWhole) {
    const std::filesystem::path dir = testing::FreshScratchDir("vorelin-prn-kill-");
    constexpr int kKills = 60;
    constexpr long kMaxDelayMicros = 60000;
    std::mt19937 random(20261225);
    std::uniform_int_distribution<long> delay(0, kMaxDelayMicros);
    int first = 1;
    int jobsSeen = 0;
    for (int k = 0; k < kKills; ++k) {
        const pid_t child = ::fork();
        if (child == 0) {
            PrinterDevice printer(dir);
            for (int n = first;; ++n)
                printer.Print(Job(n));
        }
        ASSERT_GT(child, 0);
        const long micros = delay(random);
        const timespec pause{0, micros * 1000};
        ::nanosleep(&pause, nullptr);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const Bytes prn = ReadAll(dir / kPrinterFileName);
        const int whole = WholeJobs(prn, 1);
        ASSERT_GE(whole, 0) << "kill " << k << " after " << micros << " us left prn broken";
        ASSERT_GE(whole, jobsSeen) << "kill " << k << " lost a job printed before";
        jobsSeen = whole;
        // The next child goes on after the whole jobs; a cut-off start of a job is taken away,
        // as a person tears off a spoilt page, so that the jobs stay countable.
        Bytes kept;
        for (int n = 1; n <= whole; ++n) {
            const Bytes job = Job(n);
            kept.insert(kept.end(), job.begin(), job.end());
        }
        std::filesystem::resize_file(dir / kPrinterFileName, kept.size());
        first = whole + 1;
    }
    std::cout << kKills << " kill points, " << jobsSeen << " jobs printed whole\n";
    EXPECT_GT(jobsSeen, 0);
    testing::RemoveScratchDir(dir);
}

}  // namespace
}  // namespace vorelin
