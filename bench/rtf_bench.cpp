// Load and store time of a 1 MiB note body (1,048,576 characters, the body's
// text limit) in the RTF the program writes: mixed fonts, sizes, colours and
// styles every few words (eight colours), non-ASCII text, a short list every
// seven paragraphs.
#include "notes/CBody.h"
#include "notes/IBodyOwner.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int kBodyChars = 1048576;

void FillBody(QTextDocument& doc) {
    std::mt19937 rng(7);
    const QStringList words = {
        QStringLiteral("note"),      QStringLiteral("sticker"),
        QStringLiteral("caf\u00e9"), QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442"),
        QStringLiteral("alarm"),     QStringLiteral("\u65e5\u672c"),
        QStringLiteral("remember"),  QStringLiteral("{x}"),
        QStringLiteral("milk"),      QStringLiteral("\u03b1\u03b2")};
    const QStringList families = {QStringLiteral("Arial"), QStringLiteral("Times New Roman"),
                                  QStringLiteral("Courier New")};
    const QList<QColor> colors = {
        Qt::black,           Qt::red,      Qt::darkGreen,      Qt::blue, QColor(128, 0, 128),
        QColor(255, 128, 0), Qt::darkGray, QColor(0, 128, 128)};
    QTextCursor cursor(&doc);
    int chars = 0;
    int paragraph = 0;
    QTextList* list = nullptr;
    while (chars < kBodyChars) {
        if (paragraph > 0) {
            cursor.insertBlock(QTextBlockFormat());
            ++chars;
        }
        // Every seventh paragraph starts a list of three.
        if (paragraph % 7 == 3) {
            QTextListFormat format;
            format.setStyle(paragraph % 2 ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
            list = cursor.createList(format);
        } else if (list != nullptr && paragraph % 7 <= 5) {
            list->add(cursor.block());
        }
        for (int run = 0; run < 8 && chars < kBodyChars; ++run) {
            QTextCharFormat format;
            format.setFontFamilies({families[static_cast<int>(rng() % 3)]});
            format.setFontPointSize(8 + static_cast<int>(rng() % 10));
            format.setFontWeight(rng() % 2 ? QFont::Bold : QFont::Normal);
            format.setFontItalic(rng() % 3 == 0);
            if (rng() % 2)
                format.setForeground(colors[static_cast<int>(rng() % colors.size())]);
            QString text;
            for (int w = 0; w < 4; ++w)
                text += words[static_cast<int>(rng() % words.size())] + QLatin1Char(' ');
            text.truncate(std::min<qsizetype>(text.size(), kBodyChars - chars));
            cursor.insertText(text, format);
            chars += static_cast<int>(text.size());
        }
        ++paragraph;
    }
}

const std::string& BodyRtf() {
    static const std::string rtf = [] {
        QTextDocument doc;
        FillBody(doc);
        return zarpine::RtfWriter::Write(doc);
    }();
    return rtf;
}

void BM_LoadBody(benchmark::State& state) {
    const std::string& rtf = BodyRtf();
    // Loading into a new document, as a note window does when it opens; putting
    // the finished document away is not part of it.
    for (auto _ : state) {
        auto doc = std::make_unique<QTextDocument>();
        zarpine::RtfReader::Read(rtf, *doc, kBodyChars);
        benchmark::DoNotOptimize(doc->characterCount());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["rtf_bytes"] = static_cast<double>(rtf.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rtf.size()));
}
BENCHMARK(BM_LoadBody)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreBody(benchmark::State& state) {
    QTextDocument doc;
    zarpine::RtfReader::Read(BodyRtf(), doc, kBodyChars);
    for (auto _ : state) {
        const std::string rtf = zarpine::RtfWriter::Write(doc);
        benchmark::DoNotOptimize(rtf.data());
    }
    state.counters["chars"] = static_cast<double>(doc.characterCount() - 1);
}
BENCHMARK(BM_StoreBody)->Unit(benchmark::kMillisecond);

class NoOwner : public zarpine::IBodyOwner {
public:
    QWidget* NoteWindow() override { return nullptr; }
    bool IsClosing() const override { return false; }
    void BeginModal() override {}
    void EndModal() override {}
    zarpine::FontRecord BodyFont() const override { return zarpine::FontRecord::Default(); }
    std::uint32_t BodyFontColor() const override { return 0; }
    std::uint32_t BodyBackColor() const override { return 0x80FFFF; }
    void SetBodyFont(const zarpine::FontRecord&) override {}
    void SetBodyFontColor(std::uint32_t) override {}
    void SetBodyBackColor(std::uint32_t) override {}
    void SetImagePath(const QString&) override {}
    void SetPicture(const zarpine::CDib&) override {}
    void RepaintNote() override {}
    void RepaintBodyArea() override {}
    void FinishTitleEdit() override {}
    void ShowBodyForEditing() override {}
    void BodyTextChanged() override {}
    void BodyFocusChanged(bool) override {}
    void BodyLeftButtonDown() override {}
    void BodyContextMenu(const QPoint&) override {}
};

// One word of a million characters without a break opportunity, as a note
// might receive it.
const std::string& OneWordRtf() {
    static const std::string rtf = "{\\rtf1\\ansi " + std::string(kBodyChars, 'x') + "\\par}";
    return rtf;
}

enum class Showing { Hidden, Shown };

// The whole path of a note window: into the control, with link detection.
// Hidden, the control only takes the text (Qt lays out a widget that is not
// shown when it is first needed). Shown, it is shown at a note's size and laid
// out to the end, as on screen; the scroll bar that appears narrows the text
// and lays it out again, as it does in a note.
void BM_LoadBodyIntoControl(benchmark::State& state, const std::string& (*rtf)(), Showing showing) {
    NoOwner owner;
    const std::string& body = rtf();
    if (showing == Showing::Hidden) {
        zarpine::CBody control(owner);
        for (auto _ : state)
            control.LoadBody(body);
        return;
    }
    for (auto _ : state) {
        auto control = std::make_unique<zarpine::CBody>(owner);
        control->LoadBody(body);
        control->resize(234, 158); // a new note's body: 240 x 180 less frame and title
        control->show();
        control->document()->documentLayout()->documentSize();
        QApplication::processEvents();
        benchmark::DoNotOptimize(control->document()->documentLayout()->documentSize());
        state.PauseTiming();
        control.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_LoadBodyIntoControl, formatted_hidden, BodyRtf, Showing::Hidden)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_LoadBodyIntoControl, formatted_shown, BodyRtf, Showing::Shown)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_LoadBodyIntoControl, one_word_hidden, OneWordRtf, Showing::Hidden)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_LoadBodyIntoControl, one_word_shown, OneWordRtf, Showing::Shown)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One character deleted at the start of a shown body and the body laid out
// again as on screen: the paragraph it was in is laid out anew as a whole.
void BM_EditBody(benchmark::State& state, const std::string& (*rtf)()) {
    NoOwner owner;
    zarpine::CBody control(owner);
    control.LoadBody(rtf());
    control.resize(234, 158);
    control.show();
    control.document()->documentLayout()->documentSize();
    QApplication::processEvents();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(&control, &press);
        control.document()->documentLayout()->documentSize();
        QApplication::processEvents();
    }
}
BENCHMARK_CAPTURE(BM_EditBody, formatted, BodyRtf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_EditBody, one_word, OneWordRtf)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
