#pragma once

#include <QString>

namespace zarpine {

// One owner-drawn entry of the tray menu's main popup.
struct TrayMenuItem {
    bool header = false;
    QString text;
    bool hasPicture = false;
    int pictureId = 0;
    bool separator = false;
};

} // namespace zarpine
