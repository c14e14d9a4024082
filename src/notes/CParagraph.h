#pragma once

#include <QDialog>

class QComboBox;
class QSpinBox;

namespace zarpine {

// "Paragraph Settings" (dialog 177): line spacing, numbering and alignment of
// the selected paragraphs.
class CParagraph : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 177;
    static constexpr int kLineSpacingId = 943;
    static constexpr int kMultipleId = 944;
    static constexpr int kNumberingId = 946;
    static constexpr int kAlignmentId = 949;

    enum Spacing { kSingle, kOneAndHalf, kDouble, kMultiple };
    enum Numbering { kNone, kBullets, kArabic, kLowerLetters, kUpperLetters, kLowerRoman, kUpperRoman };

    struct StartValues {
        int spacingIndex = kSingle;
        int multiple = 1;
        int numberingIndex = kNone;
        int alignmentIndex = 0; // -1: no item
        bool operator==(const StartValues&) const = default;
    };

    // The dialog's start values from the rich-edit paragraph values: line spacing
    // in twentieths of a line, numbering number, alignment (1 left, 2 right,
    // 3 centre, 4 justified).
    static StartValues FromParagraph(int lineSpacing, int numbering, int alignment);

    explicit CParagraph(QWidget* parent = nullptr);

    void SetStartValues(const StartValues& values);
    // After OK: lines (1.0, 1.5, 2.0 or the number box), the numbering and the alignment list positions.
    double ChosenSpacing() const;
    int ChosenNumbering() const;
    int ChosenAlignment() const;

private:
    void UpdateMultiple();

    QComboBox* lineSpacing;
    QSpinBox* multiple;
    QComboBox* numbering;
    QComboBox* alignment;
};

} // namespace zarpine
