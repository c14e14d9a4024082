/*
 * Moves a note's content to files and the printer, and brings a file's text into its body. The
 * file commands share one path: ChooseFile returns a path and a one-based filter number, and that
 * number selects the format, 2 being RTF or BMP. The closing state is tested again after each
 * dialog, because the note can change while the dialog is open. WriteFile and ReadImport show
 * their own failures, so the commands just stop. SaveText and Print call SaveBody before their
 * dialog opens.
 */
#include "notes/NoteOutput.h"

#include "notes/CBody.h"
#include "notes/CNote.h"
#include "notes/NotePrinter.h"
#include "platform/DurableFile.h"
#include "platform/FileReader.h"
#include "platform/PictureIds.h"
#include "platform/Services.h"
#include "platform/UserMessages.h"
#include "richtext/CDib.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "ui/DialogRunner.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QStringDecoder>
#include <QWindow>

#include <cstring>

namespace zarpine {

const QStringList NoteOutput::kTextFilters = {QStringLiteral("TXT Files (*.txt)"),
                                              QStringLiteral("RTF Files (*.rtf)")};
const QStringList NoteOutput::kPictureFilters = {QStringLiteral("JPEG Files (*.jpg)"),
                                                 QStringLiteral("BMP Files (*.bmp)")};

namespace {

void ShowError(QWidget* parent, const QString& text) {
    UserMessages::ShowMessage(parent, QStringLiteral("Error"), QString(), text, picture::kExclamation);
}

// Zero means no system error is known and gives an empty text, which WriteFile uses to leave out
// the second line of its message.
QString Reason(int error) {
    return error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString();
}

// The note's dialogs and boxes open between these.
class ModalScope {
public:
    // The destructor calls EndModal on every way out, early returns included, so the pair stays
    // balanced. Only a reference is held: the note must outlive the scope.
    explicit ModalScope(CNote& owner) : note(owner) { note.BeginModal(); }
    ~ModalScope() { note.EndModal(); }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    CNote& note;
};

} // namespace

void NoteOutput::SaveText(CNote& note) {
    note.SaveBody();
    const ModalScope modal(note);
    const Chosen chosen = ChooseFile(&note, Dialog::Save, kTextFilters);
    if (note.IsClosing() || chosen.path.isEmpty() || !note.Body())
        return;
    // Plain text goes out as UTF-8, which DecodeText tries first on import.
    const QByteArray bytes = chosen.filter == 2 ? QByteArray::fromStdString(note.Body()->StoreBody())
                                                : note.Body()->toPlainText().toUtf8();
    WriteFile(&note, chosen.path, bytes);
}

void NoteOutput::SavePicture(CNote& note) {
    const ModalScope modal(note);
    const Chosen chosen = ChooseFile(&note, Dialog::Save, kPictureFilters);
    if (note.IsClosing() || chosen.path.isEmpty())
        return;
    // Above everything, so that no other window covers it on the screen.
    Services::Desktop().SetWindowLevel(note.windowHandle(), WindowLevel::Above);
    // repaint() draws at once, where update() would only queue a paint event, so the window and
    // its body are drawn before the picture is taken.
    note.repaint();
    if (note.Body())
        note.Body()->viewport()->repaint();
    const QImage image = WindowPicture(note);
    // A note of another priority keeps the top until it is next deactivated.
    if (note.Priority() == priority::Normal)
        Services::Desktop().SetWindowLevel(note.windowHandle(), WindowLevel::Normal);
    const QByteArray bytes = chosen.filter == 2 ? CDib::EncodeBmp(image) : CDib::EncodeJpeg(image);
    // An empty result means the encoding failed; stopping here keeps an empty file from replacing
    // an existing one.
    if (bytes.isEmpty())
        ShowError(&note, QStringLiteral("Can't make a picture of the note."));
    else
        WriteFile(&note, chosen.path, bytes);
}

void NoteOutput::Print(CNote& note, CNotesDatabase& db) {
    note.SaveBody();
    const int nid = note.Nid();
    const QString title = QString::fromStdString(db.GetNoteAttribute(nid, attr::note::kTitle));
    QPrinter printer;
    printer.setDocName(title);
    const ModalScope modal(note);
    QPrintDialog dialog(&printer, &note);
    if (DialogRunner::Current().Exec(dialog) != QDialog::Accepted || note.IsClosing() || !note.Body())
        return;
    const QString header = NotePrinter::Header(
        QString::fromStdString(db.GetUserAttribute(note.OwnerUid(), attr::user::kLogin)), note.CreatedText(),
        NotePrinter::PriorityName(db.GetNoteAttribute(nid, attr::note::kPriority)), title);
    NotePrinter::Print(&note, printer, *note.Body()->document(), header,
                       db.GetNoteAttributeFont(nid, attr::note::kTitleFontType));
}

void NoteOutput::Import(CNote& note) {
    const ModalScope modal(note);
    const Chosen chosen = ChooseFile(&note, Dialog::Open, kTextFilters);
    if (note.IsClosing() || chosen.path.isEmpty())
        return;
    QByteArray bytes;
    if (!ReadImport(&note, chosen.path, bytes) || note.IsClosing() || !note.Body())
        return;
    if (chosen.filter == 2)
        note.Body()->ReplaceSelectionWithRtf(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    else
        note.Body()->ReplaceSelectionWithPlainText(DecodeText(bytes));
}

QString NoteOutput::DecodeText(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end an error instead of input held back for a
    // later call. A last byte 0xE9 therefore fails as UTF-8, and the whole text is read again as
    // Latin-1, giving é.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

NoteOutput::Chosen NoteOutput::ChooseFile(QWidget* parent, Dialog kind, const QStringList& filters) {
    QFileDialog dialog(parent);
    dialog.setNameFilters(filters);
    if (kind == Dialog::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    if (DialogRunner::Current().Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // indexOf counts from 0 and returns -1 for a filter not in the list; that case falls back to
    // filter 1, and index 1 becomes filter 2.
    const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    const int filter = index < 0 ? 1 : index + 1;
    const QString path = dialog.selectedFiles().constFirst();
    // A file chosen to be opened is the one to open, whatever its name ends with.
    if (kind == Dialog::Open && QFileInfo::exists(path))
        return {path, filter};
    return {WithExtension(path, filters.value(filter - 1)), filter};
}

QString NoteOutput::WithExtension(const QString& path, const QString& filter) {
    // Captures ".rtf" from "RTF Files (*.rtf)", so "memo" becomes "memo.rtf" while "memo.RTF"
    // stays. A filter with several patterns, such as "(*.jpg *.png)", does not match and leaves
    // the path alone.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*(\\.[^)\\s;]+)\\)"));
    const QString extension = pattern.match(filter).captured(1);
    if (extension.isEmpty() || path.endsWith(extension, Qt::CaseInsensitive))
        return path;
    return path + extension;
}

bool NoteOutput::WriteFile(QWidget* parent, const QString& path, const QByteArray& bytes) {
    DurableFile file(path);
    // The chain stops at the first step that fails, so Commit is reached only after Write has
    // succeeded; LastFailure and Error then describe the failed step.
    if (file.Open() && file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) && file.Commit())
        return true;
    QString text = QStringLiteral("Can't write the file \"%1\".").arg(path);
    if (file.LastFailure() == DurableFile::Failure::NotRegularFile)
        text += QStringLiteral("\nIt is not a regular file.");
    else if (const QString reason = Reason(file.Error()); !reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    ShowError(parent, text);
    return false;
}

bool NoteOutput::ReadImport(QWidget* parent, const QString& path, QByteArray& bytes) {
    FileReader reader(path);
    QString problem;
    // The size limit goes into the read itself, so an oversized file comes back as TooLarge. Cases
    // that break out share the message below.
    switch (reader.ReadAll(kMaxImportSize, bytes)) {
    case FileReader::Whole::Read:
        // Text, plain or rich, holds no NUL byte; a program or a picture does.
        if (!bytes.contains('\0'))
            return true;
        problem = QStringLiteral("It is not a text file.");
        break;
    case FileReader::Whole::NotRegular:
        problem = QStringLiteral("It is not a regular file.");
        break;
    case FileReader::Whole::TooLarge:
        problem = QStringLiteral("It is larger than %1 MB.").arg(kMaxImportSize / (1024 * 1024));
        break;
    case FileReader::Whole::Failed:
        problem = Reason(reader.Error());
        break;
    }
    // The bytes may already hold a file refused for its NUL bytes, so they are emptied before
    // returning false.
    bytes.clear();
    ShowError(parent, QStringLiteral("Can't import the file \"%1\".\n%2").arg(path, problem));
    return false;
}

QImage NoteOutput::WindowPicture(QWidget& window) {
    if (QScreen* screen = window.screen()) {
        const QRect frame = window.frameGeometry();
        // frameGeometry is in desktop coordinates but grabWindow counts from the screen's own
        // corner: a note at x 2000 on a screen starting at 1920 is grabbed from 80. Window id 0
        // means the whole screen, so overlapping windows are included.
        const QPixmap shot =
            screen->grabWindow(0, frame.x() - screen->geometry().x(), frame.y() - screen->geometry().y(),
                               frame.width(), frame.height());
        if (!shot.isNull())
            return shot.toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Reached without a screen or with a null grab; the widget then renders itself, without the
    // window frame.
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace zarpine
