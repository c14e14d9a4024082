// Note bodies, imported .rtf files and pasted rich text reach the RTF reader:
// any bytes must load without crashing, and what was loaded must survive a
// write and a second read unchanged.
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Fonts and text layout need a GUI application; one for the whole run.
QGuiApplication& Application() {
    static int argc = 1;
    static char name[] = "fuzz_rtf_reader";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    return *app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Application();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    QTextDocument doc;
    if (!zarpine::RtfReader::Read(input, doc, 1 << 20))
        return 0;
    const std::string once = zarpine::RtfWriter::Write(doc);
    QTextDocument again;
    if (!zarpine::RtfReader::Read(once, again))
        __builtin_trap();
    if (zarpine::RtfWriter::Write(again) != once)
        __builtin_trap();
    return 0;
}
