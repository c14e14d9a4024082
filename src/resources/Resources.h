#pragma once

#include <QIcon>
#include <QPixmap>

namespace zarpine {

// The program's icons and pictures by resource number.
class Resources {
public:
    // Registers the compiled-in resources; safe to call more than once.
    static void Init();
    static QIcon Icon(int id);
    static QPixmap Pixmap(int id, int size);
};

} // namespace zarpine
