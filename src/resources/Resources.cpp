#include "resources/Resources.h"

#include <QFile>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitZarpineResources() {
    Q_INIT_RESOURCE(zarpine);
}

namespace zarpine {

void Resources::Init() {
    static const bool done = (InitZarpineResources(), true);
    (void)done;
}

QIcon Resources::Icon(int id) {
    Init();
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(id));
}

QPixmap Resources::Pixmap(int id, int size) {
    return Icon(id).pixmap(size, size);
}

} // namespace zarpine
