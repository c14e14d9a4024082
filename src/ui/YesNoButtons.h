#pragma once

class QDialog;
class QPushButton;
class QWidget;

namespace zarpine {

// The "Yes" and "No" of the program's confirmation dialogs: ids 1 and 2, "No"
// the default answer and focused, "Yes" accepting the dialog, "No" rejecting it.
class YesNoButtons {
public:
    static constexpr int kIdYes = 1;
    static constexpr int kIdNo = 2;

    explicit YesNoButtons(QDialog& dialog);

    // The dialog's layout: the frame with the question, and below it "Yes" at
    // the left and "No" at the right, as the question box has them.
    void PlaceBelow(QWidget& frame) const;

    QPushButton* const yes;
    QPushButton* const no;
};

} // namespace zarpine
