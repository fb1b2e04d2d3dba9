#pragma once
// What the renderer's start-up log tells about the machine, read from Linux's own sources:
// uname for the system and processor, sysconf for the processor count, /proc/meminfo and
// the process limits for memory, /sys/class/net for the network.

#include <cstdint>
#include <string>

namespace graphics {

// Memory amounts in bytes. The page file is the commit limit (memory plus swap) and what
// is left of it; the virtual amounts are the process's address space and what it has not
// taken yet.
struct MemoryStatus {
    uint64_t totalPhysical = 0;
    uint64_t availablePhysical = 0;
    uint64_t totalPageFile = 0;
    uint64_t availablePageFile = 0;
    uint64_t totalVirtual = 0;
    uint64_t availableVirtual = 0;
};

// Reads the physical and page-file amounts from the text of /proc/meminfo ("Key: n kB"
// lines). MemAvailable, where the kernel lacks it, is MemFree + Buffers + Cached. False
// when MemTotal is missing.
bool ParseMemInfo(const std::string& text, MemoryStatus& out);

struct SystemInfo {
    std::string osName;         // GetOSName
    std::string osRelease;      // the kernel release, in place of a service pack
    int32_t processorType = 0;  // 8664 for x86-64, 586 for 32-bit x86, 0 otherwise
    int32_t processorCount = 1;
    bool networkPresent = false;
    bool memoryKnown = false;
    int32_t memoryError = 0;  // errno when /proc/meminfo could not be read
    MemoryStatus memory;
};

SystemInfo ReadSystemInfo();

// "Linux" for a Linux kernel, else "Unknown OS".
std::string OsNameFor(const std::string& systemName);
// The processor numbers the log has always shown, from uname's machine name.
int32_t ProcessorTypeFor(const std::string& machine);
// The processor's clock in MHz as the kernel reports it (/proc/cpuinfo, else cpufreq's
// maximum); 0 when this machine does not tell. The monotonic clock's tick rate, which a
// performance counter's would stand in for, is the same constant on every Linux machine and
// says nothing about the processor.
uint32_t GetProcessorFigure();
// The first "cpu MHz" value of /proc/cpuinfo's text, rounded; 0 when there is none.
uint32_t ProcessorMhzFromCpuInfo(const std::string& text);

}  // namespace graphics
