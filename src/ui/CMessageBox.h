#pragma once

#include "ui/CBoxDialog.h"

class QPushButton;

namespace zarpine {

// The program's information box with one "Ok" button.
class CMessageBox : public CBoxDialog {
    Q_OBJECT
public:
    static constexpr int kIdOk = 1;

    CMessageBox(QWidget* owner, const QString& title, const QString& frameCaption, const QString& text,
                int icon);
    QPushButton* OkButton() const { return ok; }

private:
    QPushButton* ok;
};

} // namespace zarpine
