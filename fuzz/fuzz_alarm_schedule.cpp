// A note's schedule comes from data files and received notes: any text must
// parse, and the lists rebuilt from it must parse back to the same lists.
#include "alarms/AlarmSchedule.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zarpine::AlarmSchedule first;
    first.ParseSchedule(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string rebuilt = first.Schedule();
    zarpine::AlarmSchedule second;
    second.ParseSchedule(rebuilt);
    if (second.Schedule() != rebuilt)
        __builtin_trap();
    // Searching must end, whatever the lists hold.
    first.SetStep(static_cast<int>(size));
    first.repeatEach = size % 2 != 0;
    (void)first.FindNextScheduledTime(static_cast<zarpine::AlarmTime::Value>(size * 86413));
    return 0;
}
