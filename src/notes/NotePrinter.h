#pragma once

#include "storage/FontRecord.h"

#include <QString>

#include <string>
#include <vector>

class QPrinter;
class QTextDocument;
class QWidget;

namespace zarpine {

// "Print note": the body's text over as many pages as it needs, with a
// header naming the note on the first page, 1 cm from every edge.
class NotePrinter {
public:
    // A stretch of the laid-out body, in its own coordinates, that one page shows.
    struct Page {
        double top = 0;
        double bottom = 0;
    };
    static constexpr double kInchesPerCentimetre = 0.39370078740157477;
    // Between the header's lines and the text, in printer pixels.
    static constexpr int kHeaderGap = 50;

    // "Low", "Normal" or "High" for 0, 1 and 2; any other stored text as it is.
    static QString PriorityName(const std::string& stored);
    static QString Header(const QString& login, const QString& created, const QString& priority,
                          const QString& title);

    // Prints body with header, the header in titleFont, its height taken as
    // points. False after the error box when the printer failed.
    static bool Print(QWidget* parent, QPrinter& printer, const QTextDocument& body, const QString& header,
                      const FontRecord& titleFont);

    // Page stretches of a laid-out document: the first page takes firstHeight,
    // the others height; a page ends after its last whole line, and a line
    // taller than a page is cut so that every page takes some of the text.
    static std::vector<Page> Paginate(const QTextDocument& document, double firstHeight, double height);
};

} // namespace zarpine
