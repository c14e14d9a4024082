#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;

namespace zarpine {

// The in-place title editor. Enter and Escape both keep the typed text: each
// runs the confirm action, which hands the text to the title bar.
class CEditTitle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEditId = 480;

    CEditTitle(QWidget* titleBar, const QString& text, std::function<void()> confirmed);

    // The editor's data: the text taken from the edit control at confirmation.
    QString text;
    QLineEdit* Edit() const { return edit; }
    // Takes the edit control's text and reports it once; later calls do nothing.
    void Confirm();
    bool Confirmed() const { return done; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit;
    std::function<void()> onConfirm;
    bool done = false;
};

} // namespace zarpine
