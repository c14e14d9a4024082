#pragma once

#include "ui/CBoxDialog.h"

class QPushButton;

namespace zarpine {

// The program's question box: "Yes" and "No", with "No" the default answer.
class CAnswerBox : public CBoxDialog {
    Q_OBJECT
public:
    static constexpr int kIdYes = 1;
    static constexpr int kIdNo = 2;

    CAnswerBox(QWidget* owner, const QString& title, const QString& frameCaption, const QString& text,
               int icon);
    QPushButton* YesButton() const { return yes; }
    QPushButton* NoButton() const { return no; }

private:
    QPushButton* yes;
    QPushButton* no;
};

} // namespace zarpine
