// The installation's INI files can be edited by hand: any bytes must parse.
#include "platform/IniFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const zarpine::IniFile ini = zarpine::IniFile::Parse(bytes);
    // What was read must survive a write and a second read unchanged.
    const QByteArray once = ini.Serialize();
    if (zarpine::IniFile::Parse(once).Serialize() != once)
        __builtin_trap();
    return 0;
}
