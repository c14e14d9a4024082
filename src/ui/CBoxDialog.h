#pragma once

#include <QDialog>

class QGroupBox;
class QTextEdit;

namespace zarpine {

// What the information box and the question box share: a frame with a
// caption around a read-only message that sizes the box to its lines.
class CBoxDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kBoxWidth = 300;
    static constexpr int kMessageX = 15;
    static constexpr int kMessageY = 20;
    static constexpr int kMessageWidth = 265;
    static constexpr int kButtonWidth = 100;
    static constexpr int kButtonHeight = 20;
    static constexpr int kFontHeight = 11;

    QTextEdit* MessageControl() const { return message; }
    QGroupBox* Frame() const { return frame; }
    // Lines the message shows, and h, their height in pixels.
    int MessageLines() const { return lines; }
    int MessageHeight() const { return messageHeight; }
    bool IsCentred() const;

protected:
    CBoxDialog(QWidget* owner, const QString& title, const QString& frameCaption, const QString& text,
               int icon);
    // Button row y: h + 35.
    int ButtonY() const { return messageHeight + 35; }
    // Sizes the window to the message and centres it over its owner.
    void FinishLayout();

private:
    QTextEdit* message;
    QGroupBox* frame;
    int lines = 1;
    int messageHeight = 0;
};

} // namespace zarpine
