#pragma once

#include <QString>

class QWidget;

namespace zarpine {

// The manual, an HTML page installed with the program and opened in the
// desktop's browser.
class HelpFile {
public:
    // Where the manual lies below a data folder (share/ of the installation).
    static constexpr const char* kRelativePath = "doc/zarpine/zarpine.html";

    // The manual beside the program (share/ next to its bin/, also in a
    // build tree), else in the XDG data folders; empty when there is none.
    static QString Path();
    // Opens the manual; says so when it cannot.
    static bool Open(QWidget* owner);
};

} // namespace zarpine
