/*
 * Opens the program's dialogs one after another and measures each while its own loop runs. A zero
 * timer queued before ModalLoop::Exec fires once that loop turns, copies what the test needs and
 * rejects the dialog, which makes Exec return. The copied values are compared afterwards, when the
 * dialog is no longer on screen. The second test does the same with a plain QDialog whose content
 * is bigger than two thirds of the screen.
 */
#include "network/CAskForNetReceive.h"
#include "network/CSend.h"
#include "notes/CDeleteNote.h"
#include "notes/CParagraph.h"
#include "notes/CSetSize.h"
#include "notes/CTransparency.h"
#include "platform/PictureIds.h"
#include "storage/CNotesDatabase.h"
#include "ui/CAnswerBox.h"
#include "ui/CMessageBox.h"
#include "ui/DialogFrame.h"
#include "ui/ModalLoop.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace zarpine;

namespace {

struct Shown {
    QString title;
    int width = 0;
    bool onTop = false;
};

// Runs a dialog as the program does and reads it while it is on screen.
Shown RunAndRead(QDialog& dialog) {
    Shown shown;
    // The dialog is the timer's context, so the call is dropped if the dialog goes first.
    // Everything has to be read before reject(), which ends the loop.
    QTimer::singleShot(0, &dialog, [&] {
        shown = {dialog.windowTitle(), dialog.width(),
                 dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint)};
        dialog.reject();
    });
    ModalLoop::Exec(dialog);
    return shown;
}

} // namespace

// Every dialog of the program shows its whole caption and comes above the
// notes, a High one included.
TEST(DialogFrame, EveryDialogFitsItsCaptionAndStaysAboveTheNotes) {
    CNotesDatabase db;
    db.Initialize();
    QWidget owner;
    // Functions rather than finished dialogs, so only one dialog exists at a time and each is made
    // just before it is shown.
    const std::vector<std::function<std::unique_ptr<QDialog>()>> dialogs = {
        [&] { return std::make_unique<CSetSize>(&owner, 200, 150); },
        [&] { return std::make_unique<CParagraph>(&owner); },
        [&] { return std::make_unique<CTransparency>(&owner, false, 0, QList<QWidget*>{}); },
        [&] {
            return std::make_unique<CDeleteNote>(&owner, QStringLiteral("guest"), QStringLiteral("main"),
                                                 QStringLiteral("now"), QStringLiteral("Low"),
                                                 QStringLiteral("title"));
        },
        [&] { return std::make_unique<CSend>(&owner, db, 1, QStringLiteral("text")); },
        [&] { return std::make_unique<CAskForNetReceive>(&owner, QStringLiteral("127.0.0.1")); },
        [&] {
            return std::make_unique<CMessageBox>(&owner, QStringLiteral("Warning"), QString(),
                                                 QStringLiteral("short"), picture::kExclamation);
        },
        [&] {
            // A caption longer than the box's fixed width.
            return std::make_unique<CAnswerBox>(&owner,
                                                QStringLiteral("Confirmation of a rather long question"),
                                                QString(), QStringLiteral("Sure?"), picture::kQuestion);
        },
    };
    for (const auto& make : dialogs) {
        const auto dialog = make();
        const Shown shown = RunAndRead(*dialog);
        // An empty caption would make the width check below meaningless.
        ASSERT_FALSE(shown.title.isEmpty());
        EXPECT_GE(shown.width, DialogFrame::CaptionWidth(shown.title)) << shown.title.toStdString();
        EXPECT_TRUE(shown.onTop) << shown.title.toStdString();
    }
}

// A dialog of the hidden tray window larger than two thirds of the screen
// still shows all of its content.
TEST(DialogFrame, ALargeDialogIsNeverSmallerThanItsContent) {
    QWidget hiddenOwner;
    QDialog dialog(&hiddenOwner);
    dialog.setWindowTitle(QStringLiteral("Large"));
    // 0.85 is above two thirds: on a screen 1200 wide the content needs 1020, while two thirds are
    // 800.
    const QSize content = QGuiApplication::primaryScreen()->availableGeometry().size() * 0.85;
    auto* inner = new QWidget(&dialog);
    inner->setMinimumSize(content);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(inner);
    QSize shown;
    QTimer::singleShot(0, &dialog, [&] {
        shown = dialog.size();
        dialog.reject();
    });
    ModalLoop::Exec(dialog);
    // The layout's minimum counts its margins as well as the content, so it is the size at which
    // everything shows.
    EXPECT_GE(shown.width(), layout->minimumSize().width());
    EXPECT_GE(shown.height(), layout->minimumSize().height());
}
