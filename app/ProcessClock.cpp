#include "app/ProcessClock.h"

#include <time.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace {

constexpr long long NANOSECONDS = 1'000'000'000;

// The start of the kernel's tick in which this process was made, in CLOCK_BOOTTIME nanoseconds.
std::optional<long long> KernelStartTick(long long tick) {
    std::ifstream stat("/proc/self/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t afterName = text.rfind(')');
    if (afterName == std::string::npos || afterName + 2 > text.size()) return std::nullopt;
    std::istringstream fields(text.substr(afterName + 2));
    std::string field;
    // Fields are numbered from 1; the state after the name is field 3, the start time field 22.
    for (int index = 3; index <= 22 && fields >> field; ++index) {
        if (index < 22) continue;
        long long ticks = 0;
        if (std::from_chars(field.data(), field.data() + field.size(), ticks).ec != std::errc()) return std::nullopt;
        return ticks * tick;
    }
    return std::nullopt;
}

// The launcher's moment, when it lies where the kernel's record says this process began: the
// process was made within its start tick, and ran the program soon after.
std::optional<long long> LaunchMoment(long long startTick, long long tick) {
    const char* text = std::getenv("CROSSWAY_EXEC_BOOTTIME_NS");
    if (!text) return std::nullopt;
    long long launched = 0;
    const char* end = text + std::strlen(text);
    if (std::from_chars(text, end, launched).ec != std::errc()) return std::nullopt;
    if (launched < startTick || launched >= startTick + 2 * tick) return std::nullopt;
    return launched;
}

}  // namespace

long MillisecondsSinceProcessStart() {
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0) return -1;
    const long long tick = NANOSECONDS / ticksPerSecond;
    const std::optional<long long> startTick = KernelStartTick(tick);
    if (!startTick) return -1;
    const long long started = LaunchMoment(*startTick, tick).value_or(*startTick + tick / 2);
    const long long nowNs = static_cast<long long>(now.tv_sec) * NANOSECONDS + now.tv_nsec;
    return static_cast<long>((nowNs - started + 500'000) / 1'000'000);
}
