/*
 * Gathers facts about the machine from uname, sysconf and the text files under /proc and /sys.
 * ReadSystemInfo drives it and fills one SystemInfo, while GetProcessorFigure is a separate
 * question that reads its files anew on each call. The parsers take text or names instead of
 * opening files, so they can be run on any sample. A fact that cannot be read mostly becomes zero
 * or a fallback value.
 */
#include "engine/graphics/dx9/device/dx9_system_info.h"

#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace graphics {

namespace {

// Every "Key: value kB" line as bytes.
std::map<std::string, uint64_t> ReadKilobyteTable(const std::string& text) {
    std::map<std::string, uint64_t> table;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::istringstream value(line.substr(colon + 1));
        uint64_t amount = 0;
        // Lines whose value does not start with a number, such as a process name, are skipped.
        if (!(value >> amount)) continue;
        std::string unit;
        value >> unit;
        // "MemTotal: 16 kB" is stored as 16384 under "MemTotal"; a repeated key keeps its last
        // value.
        table[line.substr(0, colon)] = unit == "kB" ? amount * 1024u : amount;
    }
    return table;
}

bool ReadFile(const char* path, std::string& text) {
    std::ifstream file(path);
    if (!file) return false;
    std::ostringstream all;
    all << file.rdbuf();
    text = all.str();
    return true;
}

// The address space a process may take: its limit, or 128 TB (47 bits) without one.
uint64_t AddressSpace() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) return limit.rlim_cur;
    return uint64_t{1} << 47;
}

uint64_t ProcessVirtualSize() {
    std::string text;
    if (!ReadFile("/proc/self/status", text)) return 0;
    const auto table = ReadKilobyteTable(text);
    const auto found = table.find("VmSize");
    // Zero stands for an unknown size, and ReadSystemInfo then counts the whole address space as
    // available.
    return found != table.end() ? found->second : 0;
}

bool HasNetworkInterface() {
    std::error_code error;
    // With the error code passed in, a directory that cannot be opened gives an empty loop and the
    // answer false. The loopback interface "lo" exists without a network, so it does not count.
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", error)) {
        if (entry.path().filename() != "lo") return true;
    }
    return false;
}

}  // namespace

bool ParseMemInfo(const std::string& text, MemoryStatus& out) {
    const auto table = ReadKilobyteTable(text);
    auto value = [&](const char* key) {
        const auto found = table.find(key);
        return found != table.end() ? found->second : uint64_t{0};
    };
    // The one required key; without it `out` is left untouched. Other missing keys read as zero.
    if (table.find("MemTotal") == table.end()) return false;
    out.totalPhysical = value("MemTotal");
    // Kernels that do not report MemAvailable get an estimate: free memory plus buffers and page
    // cache.
    out.availablePhysical = table.count("MemAvailable") ? value("MemAvailable")
                                                        : value("MemFree") + value("Buffers") + value("Cached");
    out.totalPageFile = table.count("CommitLimit") ? value("CommitLimit") : out.totalPhysical + value("SwapTotal");
    const uint64_t committed = value("Committed_AS");
    // Linux can promise more memory than its commit limit, so the unsigned subtraction is guarded
    // against wrapping to a huge value.
    out.availablePageFile = out.totalPageFile > committed ? out.totalPageFile - committed : 0;
    return true;
}

std::string OsNameFor(const std::string& systemName) { return systemName == "Linux" ? "Linux" : "Unknown OS"; }

int32_t ProcessorTypeFor(const std::string& machine) {
    if (machine == "x86_64" || machine == "amd64") return 8664;
    // Matches "i386" to "i686" by shape, and all of them answer 586.
    if (machine.size() == 4 && machine[0] == 'i' && machine.compare(2, 2, "86") == 0) return 586;
    return 0;
}

uint32_t ProcessorMhzFromCpuInfo(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("cpu MHz", 0) != 0) continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        char* end = nullptr;
        const double mhz = std::strtod(line.c_str() + colon + 1, &end);
        // An `end` that has not moved means no number was read. The upper bound keeps the cast in
        // range, and adding 0.5 rounds: 2399.6 gives 2400. A rejected line does not end the
        // search; the next core's line is tried.
        if (end != line.c_str() + colon + 1 && mhz > 0 && mhz < 1e6) return static_cast<uint32_t>(mhz + 0.5);
    }
    return 0;
}

uint32_t GetProcessorFigure() {
    std::string text;
    if (ReadFile("/proc/cpuinfo", text)) {
        if (const uint32_t mhz = ProcessorMhzFromCpuInfo(text)) return mhz;
    }
    // Used when cpuinfo has no usable "cpu MHz" line. This file holds the maximum frequency in
    // kHz: 3600000 gives 3600.
    if (ReadFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", text)) {
        const unsigned long kilohertz = std::strtoul(text.c_str(), nullptr, 10);
        return static_cast<uint32_t>(kilohertz / 1000);
    }
    return 0;
}

SystemInfo ReadSystemInfo() {
    SystemInfo info;
    utsname names{};
    if (uname(&names) == 0) {
        info.osName = OsNameFor(names.sysname);
        info.osRelease = names.release;
        info.processorType = ProcessorTypeFor(names.machine);
    } else {
        info.osName = OsNameFor("");
    }
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf answers -1 on failure, so at least one processor is reported.
    info.processorCount = processors > 0 ? static_cast<int32_t>(processors) : 1;
    info.networkPresent = HasNetworkInterface();

    std::string text;
    if (ReadFile("/proc/meminfo", text) && ParseMemInfo(text, info.memory)) {
        info.memoryKnown = true;
        // The memory table has no address-space figures for this process, so these two fields are
        // filled in after parsing succeeds.
        info.memory.totalVirtual = AddressSpace();
        const uint64_t used = ProcessVirtualSize();
        info.memory.availableVirtual = info.memory.totalVirtual > used ? info.memory.totalVirtual - used : 0;
    } else {
        info.memoryError = errno != 0 ? errno : ENOENT;
    }
    return info;
}

}  // namespace graphics
