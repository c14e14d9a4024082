/*
 * Checks the layout of the message box and the question box, and how the question box answers keys
 * and clicks. Positions are derived from the measured height of the message, so they hold for
 * whatever font is in use. Since exec() blocks, keys and clicks are queued with a zero timer
 * beforehand and arrive once the box runs its event loop.
 */
#include "platform/IMessagePresenter.h"
#include "platform/PictureIds.h"
#include "ui/CAnswerBox.h"
#include "ui/CMessageBox.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zarpine;

TEST(Boxes, OneLineIsCentredAndTheBoxFitsIt) {
    CMessageBox box(nullptr, QStringLiteral("Error"), QStringLiteral("AES"), QStringLiteral("makeKey error!"),
                    picture::kExclamation);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Error"));
    EXPECT_EQ(box.Frame()->title(), QStringLiteral("AES"));
    EXPECT_EQ(box.MessageLines(), 1);
    EXPECT_TRUE(box.IsCentred());
    // Everything below the message moves with this height. With h = 20 the frame is 50 high, the
    // button runs from 55 to 75, and the box ends at 80.
    const int h = box.MessageHeight();
    EXPECT_EQ(box.MessageControl()->geometry(), QRect(15, 20, 265, h));
    EXPECT_EQ(box.Frame()->geometry(), QRect(5, 0, 290, h + 30));
    EXPECT_EQ(box.OkButton()->geometry(), QRect(100, h + 35, 100, 20));
    EXPECT_EQ(box.OkButton()->text(), QStringLiteral("Ok"));
    EXPECT_TRUE(box.OkButton()->isDefault());
    EXPECT_EQ(box.size(), QSize(300, h + 60));
}

TEST(Boxes, LongerMessagesAreLeftAlignedAndGrowTheBox) {
    // A carriage return with its line feed counts as one break, so this is two lines and not
    // three.
    const QString twoLines = QStringLiteral("First line\r\nSecond line");
    CMessageBox two(nullptr, QStringLiteral("Attention"), QString(), twoLines, picture::kExclamation);
    EXPECT_EQ(two.MessageLines(), 2);
    EXPECT_FALSE(two.IsCentred());

    // Eight words of 40 letters, each with a blank, make 328 characters without a line break, so
    // the lines counted here come from wrapping. Their number depends on the font, hence the test
    // for more than two.
    const QString wrapped = QString(40, QLatin1Char('w')).append(QLatin1Char(' ')).repeated(8);
    CMessageBox many(nullptr, QStringLiteral("Attention"), QString(), wrapped, picture::kExclamation);
    EXPECT_GT(many.MessageLines(), 2);
    EXPECT_EQ(many.height(), many.MessageHeight() + 60);
    EXPECT_GT(many.height(), two.height());
}

TEST(Boxes, QuestionBoxAnswersNoOnEnter) {
    CAnswerBox box(nullptr, QStringLiteral("Confirmation"), QString(), QStringLiteral("Discard changes?"),
                   picture::kQuestion);
    const int h = box.MessageHeight();
    EXPECT_EQ(box.YesButton()->geometry(), QRect(5, h + 35, 100, 20));
    EXPECT_EQ(box.NoButton()->geometry(), QRect(190, h + 35, 100, 20));
    EXPECT_TRUE(box.NoButton()->isDefault());
    // If no widget has the focus, the key goes to the box itself, which passes Enter on to its
    // default button.
    QTimer::singleShot(0, &box, [&box] {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &box, Qt::Key_Return);
    });
    EXPECT_EQ(box.exec(), QDialog::Rejected);
}

// "No" is the default only until the focus moves: Enter answers the focused button.
TEST(Boxes, QuestionBoxEnterAnswersTheFocusedButton) {
    for (const bool focusYes : {true, false}) {
        CAnswerBox box(nullptr, QStringLiteral("Confirmation"), QString(), QStringLiteral("Sure?"),
                       picture::kQuestion);
        QTimer::singleShot(0, &box, [&box, focusYes] {
            QPushButton* target = focusYes ? box.YesButton() : box.NoButton();
            // The focus is set inside the running box, since a button in a window not yet shown
            // cannot hold the keyboard focus.
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Return);
        });
        EXPECT_EQ(box.exec(), focusYes ? QDialog::Accepted : QDialog::Rejected) << focusYes;
    }
}

TEST(Boxes, QuestionBoxYesAccepts) {
    CAnswerBox box(nullptr, QStringLiteral("Confirmation"), QString(), QStringLiteral("Sure?"),
                   picture::kQuestion);
    QTimer::singleShot(0, &box, [&box] { box.YesButton()->click(); });
    EXPECT_EQ(box.exec(), QDialog::Accepted);
}
