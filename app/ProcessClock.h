#pragma once
// How long this process has been running, for the start-up line the program prints.
// Milliseconds since the kernel started the process (10 ms resolution), -1 when unknown.
long MillisecondsSinceProcessStart();
