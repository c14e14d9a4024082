#pragma once

#include <QColor>
#include <QDialog>
#include <QSize>

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zarpine {

class CDefaultsExample;
class CHotKeyCtrl;
class CNotesDatabase;
class ClampedSpinBox;

// "Default settings": what new notes take (colours, fonts, size, border,
// priorityList, transparency, attach panel, picture, random colours, default
// title), the settings that hold for every note (minimum size, the attach
// panel of collapsed notes, automatic lock) and the global hot keys. It
// edits copies; "Ok" writes them all.
class CDefaults : public QDialog {
    Q_OBJECT
public:
    enum Control : int {
        kTitleFontColor = 400,
        kTitleBackColor = 401,
        kTitleFont = 402,
        kBodyFontColor = 403,
        kBodyBackColor = 404,
        kBodyFont = 405,
        kTransparency = 406,
        kWidth = 407,
        kHeight = 409,
        kMinWidth = 411,
        kMinHeight = 413,
        kPriority = 415,
        kHotKeyNewNote = 416,
        kHotKeyShowAll = 417,
        kHotKeyHideAll = 418,
        kHotKeyHelp = 419,
        kHotKeyExit = 420,
        kAutoLock = 421,
        kAutoLockDelay = 422,
        kAttachPanel = 424,
        kHotKeyShowAttach = 425,
        kDefaultImage = 426,
        kImagePath = 427,
        kBrowse = 428,
        kHotKeyNewNoteGr = 430,
        kTitleRandom = 431,
        kBodyRandom = 432,
        kRandomColors = 433,
        kHotKeyNewPassNote = 434,
        kBorder = 435,
        kHideAttach = 436,
        kTitleText = 905,
        kDateFormat = 906,
        kTextBeforeDate = 907,
        kNewPassNoteLabel = 955,
    };
    static constexpr int kMinWidthFloor = 100;
    static constexpr int kMinHeightFloor = 50;
    static constexpr int kMaxAutoLock = 3600;
    static constexpr int kMaxTitleText = 80;

    struct Events {
        // Re-registers a hot key (id, key code, modifiers); the value to store.
        std::function<int(int, int, int)> changeHotKey;
        // The automatic lock was on when the dialog opened and is off now.
        std::function<void()> autoLockSwitchedOff;
    };

    // desktop: the size the note sizes are bounded by.
    CDefaults(QWidget* parent, CNotesDatabase& db, Events events, QSize desktop);
    ~CDefaults() override;

    CDefaultsExample* TitlePreview() const { return titlePreview; }
    CDefaultsExample* BodyPreview() const { return bodyPreview; }

    // "Random Color" for a seed (the time in seconds): background and text.
    static std::pair<QColor, QColor> RandomColors(unsigned seed);

    void accept() override;

private:
    struct HotKeyField {
        int id; // the tray window's hot-key id; 0 for one never registered
        std::string_view property;
        CHotKeyCtrl* control;
    };

    QWidget* BuildPreviewGroup(const QString& title, CDefaultsExample*& preview, int fontColor, int backColor,
                               int font, int random);
    QWidget* BuildSizes();
    QWidget* BuildOptions();
    QWidget* BuildTitle();
    QWidget* BuildHotKeys();
    ClampedSpinBox* NumberBox(int id, int low, int high, int value);
    QPushButton* Button(int id, const QString& text);
    void Load();
    void Store();
    void ChooseColor(CDefaultsExample* preview, bool background);
    void ChooseFont(CDefaultsExample* preview);
    void Transparency();
    void Browse();
    void UpdateEnabled();
    // A changed minimum narrows the range of the size it bounds.
    void MinimumChanged();

    CNotesDatabase& db;
    Events events;
    QSize desktop;
    int alpha = 255;
    bool isTrans = false;
    bool autoLockAtOpen = false;
    CDefaultsExample* titlePreview = nullptr;
    CDefaultsExample* bodyPreview = nullptr;
    ClampedSpinBox* width = nullptr;
    ClampedSpinBox* height = nullptr;
    ClampedSpinBox* minWidth = nullptr;
    ClampedSpinBox* minHeight = nullptr;
    ClampedSpinBox* autoLockDelay = nullptr;
    QComboBox* priorityList = nullptr;
    QComboBox* borderList = nullptr;
    QComboBox* dateFormat = nullptr;
    QLineEdit* titleText = nullptr;
    QCheckBox* textBeforeDate = nullptr;
    QCheckBox* attachPanel = nullptr;
    QCheckBox* hideAttach = nullptr;
    QCheckBox* randomColors = nullptr;
    QCheckBox* autoLock = nullptr;
    QCheckBox* defaultImage = nullptr;
    QLineEdit* imagePath = nullptr;
    QPushButton* browse = nullptr;
    std::vector<HotKeyField> hotKeys;
};

} // namespace zarpine
