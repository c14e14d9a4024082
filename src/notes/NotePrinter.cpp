/*
 * Lays a note's text out for a printer and draws it page by page. Print draws the header first and
 * measures it, lays out a clone of the body at the width between the margins, and gives that clone
 * to Paginate, which turns line positions into stretches of document height. Each stretch is then
 * shifted and clipped onto its own page. Paginate reads finished line positions, so paint device,
 * margin and width must be set before it runs.
 */
#include "notes/NotePrinter.h"

#include "platform/PictureIds.h"
#include "platform/UserMessages.h"
#include "richtext/LogFont.h"
#include "storage/RecordValues.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zarpine {

QString NotePrinter::PriorityName(const std::string& stored) {
    // A null name means the text is no known priority, and it is then shown as stored.
    const char* name = priority::Name(std::string_view(stored));
    return name ? QString::fromLatin1(name) : QString::fromStdString(stored);
}

QString NotePrinter::Header(const QString& login, const QString& created, const QString& priority,
                            const QString& title) {
    // One arg call with all four strings fills the markers in a single pass, so a login holding
    // "%2" stays as typed; chained calls would substitute into text already inserted.
    return QStringLiteral("user: %1\ncreated: %2\npriority: %3\ntitle: %4")
        .arg(login, created, priority, title);
}

std::vector<NotePrinter::Page> NotePrinter::Paginate(const QTextDocument& document, double firstHeight,
                                                     double height) {
    std::vector<double> lineBottoms;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout)
            continue;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lineBottoms.push_back(layout->position().y() + line.y() + line.height());
        }
    }
    // Blocks need not come in order of height, as with table cells side by side, and upper_bound
    // below needs sorted values.
    std::sort(lineBottoms.begin(), lineBottoms.end());
    const double end = std::max(document.size().height(), lineBottoms.empty() ? 0.0 : lineBottoms.back());

    std::vector<Page> pages;
    double top = 0;
    // At least 1, so that each pass moves on even when the header leaves no room.
    double room = std::max(1.0, firstHeight);
    // The body runs at least once, so an empty document still gets a page for its header.
    do {
        const double limit = top + room;
        // The last line that ends on this page.
        auto fits = std::upper_bound(lineBottoms.begin(), lineBottoms.end(), limit);
        // With line bottoms 20, 40 and 60 and a limit of 50, fits points at 60 and the page ends
        // at 40; the next page starts there.
        double bottom = fits != lineBottoms.begin() ? *std::prev(fits) : top;
        if (bottom <= top)
            bottom = std::min(limit, end); // nothing whole fits: cut
        if (limit >= end)
            bottom = end;
        pages.push_back({top, bottom});
        top = bottom;
        room = std::max(1.0, height);
    } while (top < end);
    return pages;
}

bool NotePrinter::Print(QWidget* parent, QPrinter& printer, const QTextDocument& body, const QString& header,
                        const FontRecord& titleFont) {
    QPainter painter;
    bool printed = painter.begin(&printer);
    if (printed) {
        const int width = printer.width();
        const int height = printer.height();
        // At 600 dpi this gives 236 pixels: 600 * 0.3937 is 236.2, and the cast drops the
        // fraction.
        const int mx = static_cast<int>(printer.logicalDpiX() * kInchesPerCentimetre);
        const int my = static_cast<int>(printer.logicalDpiY() * kInchesPerCentimetre);
        const QRect area(mx, my, width - 2 * mx, height - 2 * my);

        // A record height taken as points grows with the printer's resolution.
        painter.setFont(LogFont::ToQFont(titleFont, 72));
        QRect drawn;
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop, header, &drawn);
        const int headerHeight = drawn.height();
        painter.setPen(QPen(Qt::black, 1));
        for (int k = 0; k < 5; ++k) {
            const int y = headerHeight + my + 2 * k;
            painter.drawLine(mx, y, width - mx, y);
        }

        // The steps below change the layout, so they work on a copy and leave the caller's
        // document as it was.
        std::unique_ptr<QTextDocument> document(body.clone());
        // Makes the layout measure fonts at the printer's resolution rather than the screen's.
        document->documentLayout()->setPaintDevice(&printer);
        document->setDocumentMargin(0);
        document->setTextWidth(area.width());
        const int firstTop = my + headerHeight + kHeaderGap;
        // QRect::bottom() is the last row inside, hence the + 1: an area from 100 with height 800
        // has bottom 899, and a firstTop of 250 leaves 650.
        const auto pages = Paginate(*document, area.bottom() + 1 - firstTop, area.height());
        for (std::size_t i = 0; i < pages.size() && printed; ++i) {
            // begin() has already started the first page.
            if (i > 0)
                printed = printer.newPage();
            const Page& page = pages[i];
            painter.save();
            // Moves document height page.top to the top of the printable area: with page.top 650
            // and area.top() 100 the shift is -550.
            painter.translate(area.left(), (i == 0 ? firstTop : area.top()) - page.top);
            // Lines only touching the stretch belong to the page before or after.
            const QRectF stretch(0, page.top, area.width(), page.bottom - page.top);
            painter.setClipRect(stretch);
            document->drawContents(&painter, stretch.adjusted(0, 1, 0, -1));
            painter.restore();
        }
        // end() stands first so that it is called even after a failed page break.
        printed = painter.end() && printed;
    }
    if (!printed || printer.printerState() == QPrinter::Error) {
        UserMessages::ShowMessage(
            parent, QStringLiteral("Warning"), QString(),
            QStringLiteral("There was a general printing error, please check printer is working properly, "
                           "connected, on line etc."),
            picture::kExclamation);
        return false;
    }
    return true;
}

} // namespace zarpine
