#pragma once

#include <QDialog>

class QLineEdit;

namespace zarpine {

// "Add url": one line for a web address, "http://" typed in already.
class CAttachUrl : public QDialog {
    Q_OBJECT
public:
    static constexpr int kEditId = 736;
    static constexpr const char* kStart = "http://";

    explicit CAttachUrl(QWidget* parent);
    QString Url() const;
    QLineEdit* Edit() const { return edit; }

private:
    QLineEdit* edit;
};

} // namespace zarpine
