#include "resources/Resources.h"

#include <QFile>
#include <QHash>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitZarpineResources() {
    Q_INIT_RESOURCE(zarpine);
}

namespace zarpine {

void Resources::Init() {
    static const bool done = (InitZarpineResources(), true);
    (void)done;
}

// Pictures are drawn from SVG once and kept: every note shows the same ones.
// Used on the GUI thread only.
QIcon Resources::Icon(int id) {
    Init();
    static QHash<int, QIcon> icons;
    auto it = icons.find(id);
    if (it == icons.end())
        it = icons.insert(id, QIcon(QStringLiteral(":/icons/%1.svg").arg(id)));
    return *it;
}

QPixmap Resources::Pixmap(int id, int size) {
    static QHash<qint64, QPixmap> pixmaps;
    const qint64 key = (static_cast<qint64>(id) << 32) | static_cast<quint32>(size);
    auto it = pixmaps.find(key);
    if (it == pixmaps.end())
        it = pixmaps.insert(key, Icon(id).pixmap(size, size));
    return *it;
}

} // namespace zarpine
