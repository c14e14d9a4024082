/*
 * Builds the dialog that edits the defaults for notes: colours, fonts, sizes, options, title, hot
 * keys and background picture. The constructor first creates every group of controls and then
 * calls Load, which fills them from the database. While the dialog is open, edits stay in the
 * controls, the two previews and the members alpha and isTrans. Ok runs Store, which bounds the
 * numbers, writes the properties and reports hot key and auto lock changes through the optional
 * handlers in events. The list positions for priority, border and date format are encoded in Store
 * and decoded in Load, so the two methods must change together.
 */
#include "notes/CDefaults.h"

#include "notes/BodyDialogs.h"
#include "notes/CDefaultsExample.h"
#include "notes/CTransparency.h"
#include "notes/NoteColor.h"
#include "notes/NoteGeometry.h"
#include "notes/TitleFormat.h"
#include "notes/TrayMessages.h"
#include "platform/HotKeyValue.h"
#include "platform/NestedLoops.h"
#include "platform/PictureIds.h"
#include "resources/Resources.h"
#include "richtext/LogFont.h"
#include "storage/CNotesDatabase.h"
#include "storage/RecordNames.h"
#include "storage/RecordValues.h"
#include "ui/CHotKeyCtrl.h"
#include "ui/ClampedSpinBox.h"
#include "ui/DialogRunner.h"
#include "ui/Numbered.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <ctime>
#include <random>

namespace zarpine {

namespace {

// In a Qt filter string ";;" separates the choices and the parentheses hold the file pattern of
// each.
constexpr char kPictureFilter[] = "JPEG Files (*.jpg);;BMP Files (*.bmp)";
// Border list entries for the stored values 1, 2 and 3.
const QStringList kBorders = {QStringLiteral("Plain"), QStringLiteral("3D Thin"), QStringLiteral("3D Thick")};

// A bounded value as the Ok step bounds it: above the top it becomes the
// top, then below the floor the floor.
int Bound(int value, int floor, int top) {
    // The floor is checked last, so it wins when the top lies below it, as on a desktop smaller
    // than the smallest note. With floor 100 and top 80, a value of 200 first becomes 80 and then
    // 100. std::clamp would be undefined for such a reversed pair.
    if (value > top)
        value = top;
    if (value < floor)
        value = floor;
    return value;
}

} // namespace

// The two preview pointers are passed by reference and set inside BuildPreviewGroup. The other
// Build methods set their own members.
CDefaults::CDefaults(QWidget* parent, CNotesDatabase& database, Events handlers, QSize desktopSize)
    : QDialog(parent), db(database), events(std::move(handlers)), desktop(desktopSize) {
    setObjectName(QStringLiteral("105"));
    setWindowTitle(QStringLiteral("Default settings"));
    setWindowIcon(Resources::Icon(picture::kWindow));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildPreviewGroup(QStringLiteral("Title Default settings"), titlePreview,
                                        kTitleFontColor, kTitleBackColor, kTitleFont, kTitleRandom));
    layout->addWidget(BuildPreviewGroup(QStringLiteral("Body Default settings"), bodyPreview, kBodyFontColor,
                                        kBodyBackColor, kBodyFont, kBodyRandom));
    auto* middle = new QHBoxLayout;
    middle->addWidget(BuildSizes());
    middle->addWidget(BuildOptions(), 1);
    layout->addLayout(middle);
    layout->addWidget(BuildTitle());
    layout->addWidget(BuildHotKeys());

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    // Enter presses this button from the other fields, because the buttons made by Button() give
    // up their auto-default role.
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("2"));
    connect(ok, &QPushButton::clicked, this, &CDefaults::accept);
    connect(cancel, &QPushButton::clicked, this, &CDefaults::reject);
    layout->addWidget(buttons);

    // Must stay last: Load uses controls from every group, and their pointers are set only by the
    // Build calls above.
    Load();
}

CDefaults::~CDefaults() = default;

QPushButton* CDefaults::Button(int id, const QString& text) {
    auto* button = new QPushButton(text, this);
    Numbered(button, id);
    // A push button in a QDialog is auto-default, so Enter would press it while it has the focus.
    // Switched off, Enter goes to Ok instead.
    button->setAutoDefault(false);
    return button;
}

ClampedSpinBox* CDefaults::NumberBox(int id, int low, int high, int value) {
    auto* box = new ClampedSpinBox(this);
    Numbered(box, id);
    // The range comes before the value, because a spin box forces its value into the range it has
    // at that moment. std::max keeps the range ordered when the desktop is smaller than the floor;
    // the box then accepts just the floor.
    box->setRange(low, std::max(low, high));
    box->setValue(value);
    return box;
}

// Serves both the title and the body group. The four numbers identify the buttons, and preview is
// an output: the caller's member points to the new widget on return.
QWidget* CDefaults::BuildPreviewGroup(const QString& title, CDefaultsExample*& preview, int fontColor,
                                      int backColor, int font, int random) {
    auto* group = new QGroupBox(title, this);
    auto* rows = new QVBoxLayout(group);
    auto* buttons = new QHBoxLayout;
    QPushButton* text = Button(fontColor, QStringLiteral("Font color"));
    QPushButton* back = Button(backColor, QStringLiteral("Background color"));
    QPushButton* face = Button(font, QStringLiteral("Font"));
    QPushButton* shuffle = Button(random, QStringLiteral("Random Color"));
    for (QPushButton* b : {text, back, face, shuffle})
        buttons->addWidget(b);
    buttons->addStretch(1);
    rows->addLayout(buttons);
    // Black, white and the default font are placeholders until Load sets the stored look.
    preview = new CDefaultsExample(group, Qt::black, Qt::white, FontRecord::Default());
    rows->addWidget(preview, 0, Qt::AlignLeft);
    // The lambdas outlive this call, so they capture a plain copy of the pointer and not the
    // reference parameter.
    CDefaultsExample* shown = preview;
    connect(text, &QPushButton::clicked, this, [this, shown] { ChooseColor(shown, false); });
    connect(back, &QPushButton::clicked, this, [this, shown] { ChooseColor(shown, true); });
    connect(face, &QPushButton::clicked, this, [this, shown] { ChooseFont(shown); });
    connect(shuffle, &QPushButton::clicked, this, [shown] {
        // The seed is the time in whole seconds, so two clicks within the same second give the
        // same pair of colours.
        const auto [background, foreground] = RandomColors(static_cast<unsigned>(std::time(nullptr)));
        shown->SetBackColor(background);
        shown->SetTextColor(foreground);
    });
    return group;
}

QWidget* CDefaults::BuildSizes() {
    auto* group = new QGroupBox(QStringLiteral("Size and look"), this);
    auto* grid = new QGridLayout(group);
    // The lower limit of 0 is provisional. Load and MinimumChanged replace it with the current
    // minimum, for the width as for the height.
    width = NumberBox(kWidth, 0, desktop.width(), 0);
    height = NumberBox(kHeight, 0, desktop.height(), 0);
    minWidth = NumberBox(kMinWidth, kMinWidthFloor, desktop.width(), kMinWidthFloor);
    minHeight = NumberBox(kMinHeight, kMinHeightFloor, desktop.height(), kMinHeightFloor);
    priorityList = new QComboBox(this);
    Numbered(priorityList, kPriority);
    // Highest first: entry i is priority High - i.
    for (int value = priority::High; value >= priority::Low; --value)
        priorityList->addItem(QString::fromLatin1(priority::Name(value)));
    borderList = new QComboBox(this);
    Numbered(borderList, kBorder);
    // Entry i stands for the stored value i + border::Plain; Load and Store both convert with that
    // offset, so the order of kBorders matters.
    borderList->addItems(kBorders);
    const std::pair<QString, QWidget*> rows[] = {
        {QStringLiteral("Width"), width},
        {QStringLiteral("Height"), height},
        {QStringLiteral("Minimum width"), minWidth},
        {QStringLiteral("Minimum height"), minHeight},
        {QStringLiteral("Priority"), priorityList},
        {QStringLiteral("Border"), borderList},
    };
    int row = 0;
    for (const auto& [label, field] : rows) {
        grid->addWidget(new QLabel(label, group), row, 0);
        // The row number advances here, after the label and its field have both been placed on the
        // same row.
        grid->addWidget(field, row++, 1);
    }
    // Each check runs when its box is left.
    connect(minWidth, &QAbstractSpinBox::editingFinished, this, &CDefaults::MinimumChanged);
    connect(minHeight, &QAbstractSpinBox::editingFinished, this, &CDefaults::MinimumChanged);
    return group;
}

QWidget* CDefaults::BuildOptions() {
    auto* group = new QGroupBox(QStringLiteral("Options"), this);
    auto* grid = new QGridLayout(group);
    auto check = [this](int id, const QString& text) {
        auto* box = new QCheckBox(text, this);
        Numbered(box, id);
        return box;
    };
    QPushButton* transparency = Button(kTransparency, QStringLiteral("Transparency"));
    attachPanel = check(kAttachPanel, QStringLiteral("Show attach panel"));
    hideAttach = check(kHideAttach, QStringLiteral("Hide attach panel for minimized notes"));
    randomColors = check(kRandomColors, QStringLiteral("Use random colors for new note"));
    autoLock = check(kAutoLock, QStringLiteral("Auto lock"));
    autoLockDelay = NumberBox(kAutoLockDelay, 0, kMaxAutoLock, 0);
    defaultImage = check(kDefaultImage, QStringLiteral("Use default image as background"));
    imagePath = new QLineEdit(this);
    Numbered(imagePath, kImagePath);
    browse = Button(kBrowse, QStringLiteral("Browse"));

    grid->addWidget(transparency, 0, 0, Qt::AlignLeft);
    grid->addWidget(attachPanel, 1, 0, 1, 3);
    grid->addWidget(hideAttach, 2, 0, 1, 3);
    grid->addWidget(randomColors, 3, 0, 1, 3);
    grid->addWidget(autoLock, 4, 0);
    grid->addWidget(autoLockDelay, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Seconds"), group), 4, 2);
    grid->addWidget(defaultImage, 5, 0, 1, 3);
    grid->addWidget(imagePath, 6, 0, 1, 2);
    grid->addWidget(browse, 6, 2);

    connect(transparency, &QPushButton::clicked, this, &CDefaults::Transparency);
    connect(browse, &QPushButton::clicked, this, &CDefaults::Browse);
    // Both check boxes control whether other fields can be used, so each change of state
    // recomputes them all in UpdateEnabled.
    connect(autoLock, &QCheckBox::toggled, this, &CDefaults::UpdateEnabled);
    connect(defaultImage, &QCheckBox::toggled, this, &CDefaults::UpdateEnabled);
    return group;
}

QWidget* CDefaults::BuildTitle() {
    auto* group = new QGroupBox(QStringLiteral("Default title"), this);
    auto* grid = new QGridLayout(group);
    titleText = new QLineEdit(this);
    Numbered(titleText, kTitleText);
    textBeforeDate = new QCheckBox(QStringLiteral("Text before Date"), this);
    Numbered(textBeforeDate, kTextBeforeDate);
    dateFormat = new QComboBox(this);
    Numbered(dateFormat, kDateFormat);
    grid->addWidget(new QLabel(QStringLiteral("Text"), group), 0, 0);
    grid->addWidget(titleText, 0, 1);
    grid->addWidget(textBeforeDate, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Date"), group), 1, 0);
    grid->addWidget(dateFormat, 1, 1, 1, 2);
    return group;
}

QWidget* CDefaults::BuildHotKeys() {
    auto* group = new QGroupBox(QStringLiteral("Hot keys"), this);
    auto* grid = new QGridLayout(group);
    // Ties a control to its hot key: control is the number given to the widget, id is what Store
    // passes to changeHotKey, and property is where the combination is kept. An id of 0 marks a
    // row that Store passes over.
    struct Row {
        int control;
        int id;
        std::string_view property;
        const char* label;
    };
    static constexpr Row kRows[] = {
        {kHotKeyNewNote, tray::kHotKeyNewNote, attr::prop::kHkNewNote, "New Note"},
        {kHotKeyNewNoteGr, tray::kHotKeyNewNoteGr, attr::prop::kHkNewNoteGr, "New Note in selected Group"},
        {kHotKeyNewPassNote, 0, attr::prop::kHkNewPassNote, "New Password Note"},
        {kHotKeyShowAll, tray::kHotKeyShowAll, attr::prop::kHkShowAll, "Show All"},
        {kHotKeyHideAll, tray::kHotKeyHideAll, attr::prop::kHkHideAll, "Hide All"},
        {kHotKeyShowAttach, tray::kHotKeyShowAttach, attr::prop::kHkShowAttach, "Show attach panel"},
        {kHotKeyHelp, tray::kHotKeyHelp, attr::prop::kHkHelp, "Help"},
        {kHotKeyExit, tray::kHotKeyExit, attr::prop::kHkExit, "Exit"},
    };
    int row = 0;
    for (const Row& r : kRows) {
        auto* label = new QLabel(QString::fromLatin1(r.label), group);
        auto* control = new CHotKeyCtrl(this);
        Numbered(control, r.control);
        if (r.control == kHotKeyNewPassNote) {
            // Stored like the others, but it has no action: never shown, never changed.
            Numbered(label, kNewPassNoteLabel);
            // Neither widget is put into the grid. If shown, they would lie unplaced at the top
            // left corner of their parents.
            for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(control)}) {
                w->setEnabled(false);
                w->setVisible(false);
            }
        } else {
            // Two hot keys share a grid row, each taking a label column and a control column. For
            // row 3 the label goes to grid row 1, column 2, and the control to column 3. The
            // hidden entry does not advance row, so it leaves no gap.
            grid->addWidget(label, row / 2, (row % 2) * 2);
            grid->addWidget(control, row / 2, (row % 2) * 2 + 1);
            ++row;
        }
        // The hidden entry is added too, so Load fills its control like the others.
        hotKeys.push_back({r.id, r.property, control});
    }
    return group;
}

// Runs once, at the end of construction. It appends the date formats to an empty list, so a second
// call would add them all again.
void CDefaults::Load() {
    namespace prop = attr::prop;
    titlePreview->SetTextColor(FromColorRef(db.GetPropertyUnsigned(prop::kTitleFontColor)));
    titlePreview->SetBackColor(FromColorRef(db.GetPropertyUnsigned(prop::kTitleBackColor)));
    titlePreview->SetFont(db.GetPropertyFont(prop::kTitleFontType));
    bodyPreview->SetTextColor(FromColorRef(db.GetPropertyUnsigned(prop::kBodyFontColor)));
    bodyPreview->SetBackColor(FromColorRef(db.GetPropertyUnsigned(prop::kBodyBackColor)));
    bodyPreview->SetFont(db.GetPropertyFont(prop::kBodyFontType));
    alpha = db.GetPropertyInt(prop::kAlpha);
    isTrans = db.GetPropertyInt(prop::kIsTrans) != 0;

    // The minimums are set first because the ranges of width and height start at them, and those
    // ranges must be in place before the sizes are set. With a minimum of 200, a stored width of
    // 150 is shown as 200.
    minWidth->setValue(db.GetPropertyInt(prop::kMinWidth));
    minHeight->setValue(db.GetPropertyInt(prop::kMinHeight));
    width->setRange(minWidth->value(), std::max(minWidth->value(), desktop.width()));
    height->setRange(minHeight->value(), std::max(minHeight->value(), desktop.height()));
    width->setValue(db.GetPropertyInt(prop::kWidth));
    height->setValue(db.GetPropertyInt(prop::kHeight));
    autoLockDelay->setValue(db.GetPropertyInt(prop::kAutoLock));

    const int storedPriority = db.GetPropertyInt(prop::kPriority);
    // Reverses the list order, highest first: the stored High gives entry 0. A stored value
    // outside Low to High selects the nearest end of the list.
    priorityList->setCurrentIndex(
        std::clamp(priority::High - storedPriority, 0, priority::High - priority::Low));
    const int storedBorder = db.GetPropertyInt(prop::kBorder);
    // A stored border outside the known values is shown as 3D Thin, and Ok then writes that value
    // back.
    const bool known = storedBorder >= border::Plain && storedBorder <= border::Thick3D;
    borderList->setCurrentIndex((known ? storedBorder : border::Thin3D) - border::Plain);

    attachPanel->setChecked(db.GetPropertyInt(prop::kIsAttachPanel) != 0);
    hideAttach->setChecked(db.GetPropertyInt(prop::kHideAttach) != 0);
    randomColors->setChecked(db.GetPropertyInt(prop::kIsRandomColors) != 0);
    // Kept so that Store can tell whether auto lock went from on to off while the dialog was open.
    autoLockAtOpen = db.GetPropertyInt(prop::kIsAutoLock) != 0;
    autoLock->setChecked(autoLockAtOpen);
    const QString path = QString::fromStdString(db.GetProperty(prop::kDefaultImagePath));
    // There is no separate flag for the default picture: a stored path that is not empty means the
    // option is on.
    defaultImage->setChecked(!path.isEmpty());
    imagePath->setText(path);

    for (const HotKeyField& field : hotKeys) {
        const int value = db.GetPropertyInt(field.property);
        // One stored integer holds both the key and its modifiers; HotKeyValue takes it apart for
        // the control.
        field.control->SetHotKey(HotKeyValue::KeyCode(value), HotKeyValue::Modifiers(value));
    }

    // Entry i is now in format i. The stored format itself is selected: a
    // search by the entry's text would take a 12-hour format whose text
    // begins with that of the stored 24-hour one.
    const std::time_t now = std::time(nullptr);
    for (int i = 0; i < TitleFormat::kCount; ++i)
        dateFormat->addItem(QString::fromStdString(TitleFormat::Format(TitleFormat::Pattern(i), now)));
    const int stored = db.GetPropertyInt(prop::kTitleDefaults);
    // A stored number that is not a valid format selects the first entry.
    dateFormat->setCurrentIndex(stored >= 0 && stored < TitleFormat::kCount ? stored : 0);
    titleText->setText(QString::fromStdString(db.GetProperty(prop::kTitleText)));
    textBeforeDate->setChecked(db.GetPropertyInt(prop::kTitleOrder) != 0);
    // Needed although the check boxes are connected to this method: toggled is emitted only when
    // the state changes, so a box that stays unchecked during loading would leave its fields
    // enabled.
    UpdateEnabled();
}

// Only enables or disables. The delay and the path keep their contents, so ticking a box again
// brings back what was entered.
void CDefaults::UpdateEnabled() {
    autoLockDelay->setEnabled(autoLock->isChecked());
    imagePath->setEnabled(defaultImage->isChecked());
    browse->setEnabled(defaultImage->isChecked());
}

// Rebuilds both ranges whichever minimum was edited. If the width is 250 and its minimum is raised
// to 300, the width becomes 300. The std::max keeps the upper limit from falling below the
// minimum.
void CDefaults::MinimumChanged() {
    // The size keeps its value inside the new range (the spin box moves it there).
    width->setRange(minWidth->ClampedValue(), std::max(minWidth->value(), desktop.width()));
    height->setRange(minHeight->ClampedValue(), std::max(minHeight->value(), desktop.height()));
}

// Returns the background first and the text second. The same seed gives the same pair, and seeds 0
// and 1 agree because this engine replaces a zero state with 1.
std::pair<QColor, QColor> CDefaults::RandomColors(unsigned seed) {
    std::minstd_rand engine(seed);
    auto next = [&engine] { return static_cast<int>(engine() & 0x7fff); };
    const int a = next();
    const int b = next();
    const int c = next();
    // The draws are used in reverse, the third for red and the first for blue. Seed 1 draws 15503,
    // 22498 and 8006, which gives the background 101, 58, 203. Each part lies between 0 and 254.
    const QColor background(c % 255, b % 255, a % 255);
    // The text is the complement of the background, part by part: 101, 58, 203 gives 154, 197, 52.
    const QColor text(255 - background.red(), 255 - background.green(), 255 - background.blue());
    return {background, text};
}

// The flag selects which of the preview's two colours the chooser starts from and which one is
// replaced.
void CDefaults::ChooseColor(CDefaultsExample* preview, bool background) {
    const QColor start = background ? preview->BackColor() : preview->TextColor();
    const std::optional<QColor> chosen = BodyDialogs::Current().ChooseColor(this, start);
    // The chooser has no value when nothing was chosen. NestedLoops::Ending() is asked after the
    // chooser returns, and if it is true the choice is dropped.
    if (!chosen || NestedLoops::Ending())
        return;
    if (background)
        preview->SetBackColor(*chosen);
    else
        preview->SetTextColor(*chosen);
}

void CDefaults::ChooseFont(CDefaultsExample* preview) {
    const std::optional<QFont> chosen = BodyDialogs::Current().ChooseFont(this, preview->ShownFont());
    if (!chosen || NestedLoops::Ending())
        return;
    // The chooser works with a QFont, while the preview and the database keep a font record. The
    // conversion needs the preview's vertical resolution to relate point size to pixel height.
    preview->SetFont(LogFont::FromQFont(*chosen, preview->logicalDpiY(), preview->Font()));
}

void CDefaults::Transparency() {
    // No target: the dialog shows the effect on itself.
    CTransparency dialog(this, isTrans, NoteGeometry::LevelFromAlpha(alpha), {});
    if (DialogRunner::Current().Exec(dialog) != QDialog::Accepted || NestedLoops::Ending())
        return;
    // The dialog works in levels, so alpha is converted on the way in and back here. Both values
    // stay in members until Store writes them.
    alpha = NoteGeometry::AlphaFromLevel(dialog.Level());
    isTrans = dialog.On();
}

void CDefaults::Browse() {
    const QString path = BodyDialogs::Current().ChooseOpenFile(this, QLatin1String(kPictureFilter));
    // An empty path means that no file was chosen, and the old text stays.
    if (!path.isEmpty() && !NestedLoops::Ending())
        imagePath->setText(path);
}

// The settings are written before QDialog::accept closes the dialog, so they are already stored
// when the caller sees the Accepted result.
void CDefaults::accept() {
    Store();
    QDialog::accept();
}

void CDefaults::Store() {
    namespace prop = attr::prop;
    // The minimums are settled first, since the sizes below are raised to them.
    const int shownMinWidth = Bound(minWidth->ClampedValue(), kMinWidthFloor, desktop.width());
    const int shownMinHeight = Bound(minHeight->ClampedValue(), kMinHeightFloor, desktop.height());
    // Raised to the minimum, then lowered to the desktop.
    const int shownWidth = std::min(std::max(width->ClampedValue(), shownMinWidth), desktop.width());
    // The desktop has the last word here, unlike in Bound. With a desktop height of 80 and a floor
    // of 100, the minimum is stored as 100 but the height as 80.
    const int shownHeight = std::min(std::max(height->ClampedValue(), shownMinHeight), desktop.height());
    db.SetProperty(prop::kMinWidth, shownMinWidth);
    db.SetProperty(prop::kMinHeight, shownMinHeight);
    db.SetProperty(prop::kWidth, shownWidth);
    db.SetProperty(prop::kHeight, shownHeight);
    db.SetProperty(prop::kAlpha, alpha);
    db.SetProperty(prop::kIsTrans, isTrans ? 1 : 0);
    db.SetProperty(prop::kIsAttachPanel, attachPanel->isChecked() ? 1 : 0);
    db.SetProperty(prop::kHideAttach, hideAttach->isChecked() ? 1 : 0);
    db.SetProperty(prop::kIsAutoLock, autoLock->isChecked() ? 1 : 0);
    db.SetProperty(prop::kAutoLock, Bound(autoLockDelay->ClampedValue(), 0, kMaxAutoLock));

    // The index is the format number that Load reads back. With no entry selected the index is -1,
    // and the shown text is stored instead.
    db.SetProperty(prop::kTitleDefaults, dateFormat->currentIndex() >= 0
                                             ? std::to_string(dateFormat->currentIndex())
                                             : dateFormat->currentText().toStdString());
    // The limit counts UTF-16 units and is applied before the conversion to UTF-8, so the stored
    // text can take more bytes than kMaxTitleText.
    db.SetProperty(prop::kTitleText, titleText->text().left(kMaxTitleText).toStdString());
    db.SetProperty(prop::kTitleOrder, textBeforeDate->isChecked() ? 1 : 0);

    // The inverse of the mapping in Load: entry 0 is stored as High, entry 1 as High - 1.
    db.SetProperty(prop::kPriority, priority::High - priorityList->currentIndex());
    db.SetProperty(prop::kBorder, borderList->currentIndex() + border::Plain);

    // Colours are written as decimal text, which Load reads through GetPropertyUnsigned.
    db.SetProperty(prop::kTitleFontColor, std::to_string(ToColorRef(titlePreview->TextColor())));
    db.SetProperty(prop::kTitleBackColor, std::to_string(ToColorRef(titlePreview->BackColor())));
    db.SetProperty(prop::kBodyFontColor, std::to_string(ToColorRef(bodyPreview->TextColor())));
    db.SetProperty(prop::kBodyBackColor, std::to_string(ToColorRef(bodyPreview->BackColor())));
    db.SetProperty(prop::kTitleFontType, titlePreview->Font());
    db.SetProperty(prop::kBodyFontType, bodyPreview->Font());

    // Without a handler the hot key properties are left as they are, even if the controls were
    // edited.
    if (events.changeHotKey) {
        // All released first, so combinations swapped between two actions
        // are both free when each is registered again.
        for (const HotKeyField& field : hotKeys) {
            if (field.id != 0)
                events.changeHotKey(field.id, 0, 0);
        }
        for (const HotKeyField& field : hotKeys) {
            // What is stored is the value returned by the handler, not the combination read from
            // the control, so the handler decides what the database keeps.
            if (field.id != 0)
                db.SetProperty(field.property, events.changeHotKey(field.id, field.control->KeyCode(),
                                                                   field.control->Modifiers()));
        }
    }
    // Called only when auto lock went from on to off. By now kIsAutoLock has been written, so a
    // handler that reads the database finds the new setting.
    if (autoLockAtOpen && !autoLock->isChecked() && events.autoLockSwitchedOff)
        events.autoLockSwitchedOff();

    const QString path = imagePath->text();
    // Unticking the option clears the stored path. A ticked box with no path is stored the same
    // way, so it opens unticked next time.
    db.SetProperty(prop::kDefaultImagePath,
                   defaultImage->isChecked() && !path.isEmpty() ? path.toStdString() : "");
    db.SetProperty(prop::kIsRandomColors, randomColors->isChecked() ? 1 : 0);
}

} // namespace zarpine
