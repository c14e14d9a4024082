// Renders the program's scalable icon into the bitmap sizes of the icon theme.
//   zarpine-render-icon SVG NAME OUT_FOLDER SIZE...
// writes OUT_FOLDER/<size>x<size>/apps/NAME.png for every size.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// The exit code is 2 for wrong arguments, 1 when a file cannot be read or written, and 0 on
// success. The first failure ends the run, and the sizes written before it stay on disk.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The program's own name counts as args[0], so five entries mean at least one size, and the
    // sizes begin at index 4.
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: zarpine-render-icon SVG NAME OUT_FOLDER SIZE...\n");
        return 2;
    }
    QSvgRenderer renderer(args[1]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "zarpine-render-icon: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    for (qsizetype i = 4; i < args.size(); ++i) {
        // Text that is not a number converts to 0, so the check below rejects it together with
        // zero and negative sizes.
        const int size = args[i].toInt();
        if (size <= 0)
            return 2;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialized pixels, which would show wherever the drawing leaves the
        // background open.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[3]).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(folder, args[2]);
        if (!QDir().mkpath(folder) || !image.save(file)) {
            std::fprintf(stderr, "zarpine-render-icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
