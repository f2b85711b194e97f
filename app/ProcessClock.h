#pragma once
// How long this process has been running, for the start-up line the program prints: milliseconds
// since the process started, -1 when unknown. The start is the moment a launcher hands down in
// CROSSWAY_EXEC_BOOTTIME_NS (CLOCK_BOOTTIME nanoseconds read just before it ran this program, as
// scripts/bench-startup does) when that agrees with the kernel's record of this process; otherwise
// the kernel's record, which is kept in 10 ms ticks (the middle of the tick is taken).
long MillisecondsSinceProcessStart();
