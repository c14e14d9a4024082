/*
 * Asks for line spacing, numbering and alignment in a dialog. FromParagraph turns a paragraph's
 * values into list positions, SetStartValues puts them into the boxes, and after OK the Chosen
 * methods read the boxes back. Spacing and numbering positions are the enumerators of the class,
 * so the lists must keep the order of the enums.
 */
#include "notes/CParagraph.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace zarpine {

// Spacing counts twentieths of a line: 30 gives "One and Half", 60 gives "Multiple" with 3. A
// value that no branch matches, such as 25, keeps the defaults, Single and 1.
CParagraph::StartValues CParagraph::FromParagraph(int lineSpacing, int numberingNumber, int alignmentValue) {
    StartValues v;
    if (lineSpacing == 20) {
        v.spacingIndex = kSingle;
    } else if (lineSpacing == 30) {
        v.spacingIndex = kOneAndHalf;
    } else if (lineSpacing == 40) {
        v.spacingIndex = kDouble;
    } else if (lineSpacing > 40) {
        v.spacingIndex = kMultiple;
        v.multiple = lineSpacing / 20;
    }
    v.numberingIndex = numberingNumber >= 0 && numberingNumber <= kUpperRoman ? numberingNumber : kNone;
    // 0 and values above 4 count as left. The value then becomes a zero-based position, so 3
    // (centre) gives 2; justified has no entry in the list and becomes -1, which leaves the box
    // without a choice.
    const int align = alignmentValue == 0 || alignmentValue > 4 ? 1 : alignmentValue;
    v.alignmentIndex = align == 4 ? -1 : align - 1;
    return v;
}

CParagraph::CParagraph(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Paragraph Settings"));

    lineSpacing = new QComboBox(this);
    lineSpacing->setObjectName(QString::number(kLineSpacingId));
    lineSpacing->addItems({QStringLiteral("Single"), QStringLiteral("One and Half"), QStringLiteral("Double"),
                           QStringLiteral("Multiple")});
    multiple = new QSpinBox(this);
    multiple->setObjectName(QString::number(kMultipleId));
    multiple->setRange(1, 100);
    numbering = new QComboBox(this);
    numbering->setObjectName(QString::number(kNumberingId));
    numbering->addItems({QStringLiteral("None"), QStringLiteral("Bulleted"), QStringLiteral("1, 2, 3, ..."),
                         QStringLiteral("a, b, c, ..."), QStringLiteral("A, B, C, ..."),
                         QStringLiteral("i, ii, iii, ..."), QStringLiteral("I, II, III, ...")});
    alignment = new QComboBox(this);
    alignment->setObjectName(QString::number(kAlignmentId));
    alignment->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")});

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lineSpacing, &QComboBox::currentIndexChanged, this, [this] { UpdateMultiple(); });

    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Line spacing:"), lineSpacing);
    layout->addRow(QStringLiteral("Lines:"), multiple);
    layout->addRow(QStringLiteral("Numbering:"), numbering);
    layout->addRow(QStringLiteral("Alignment:"), alignment);
    layout->addRow(buttons);
    SetStartValues(StartValues{});
}

void CParagraph::SetStartValues(const StartValues& values) {
    lineSpacing->setCurrentIndex(values.spacingIndex);
    multiple->setValue(values.multiple);
    numbering->setCurrentIndex(values.numberingIndex);
    alignment->setCurrentIndex(values.alignmentIndex);
    // Setting an index that is already current sends no signal, as happens with the defaults in
    // the constructor, so the number box is updated by a direct call.
    UpdateMultiple();
}

void CParagraph::UpdateMultiple() {
    multiple->setEnabled(lineSpacing->currentIndex() == kMultiple);
}

double CParagraph::ChosenSpacing() const {
    switch (lineSpacing->currentIndex()) {
    case kOneAndHalf:
        return 1.5;
    case kDouble:
        return 2.0;
    case kMultiple:
        return multiple->value();
    default:
        return 1.0;
    }
}

int CParagraph::ChosenNumbering() const {
    return std::max(0, numbering->currentIndex());
}

// Returns a list position, not the value FromParagraph takes: centre is 2 here, not 3. -1 means no
// item is chosen, as for a justified paragraph left alone.
int CParagraph::ChosenAlignment() const {
    return alignment->currentIndex();
}

} // namespace zarpine
