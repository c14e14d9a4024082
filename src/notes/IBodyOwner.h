#pragma once

#include "richtext/CDib.h"
#include "storage/FontRecord.h"

#include <QPoint>
#include <QString>

#include <cstdint>

class QWidget;

namespace zarpine {

// What the body control needs from the note window that hosts it. Colours are
// 0x00BBGGRR values; every setter also writes the note's record.
class IBodyOwner {
public:
    IBodyOwner() = default;
    IBodyOwner(const IBodyOwner&) = delete;
    IBodyOwner& operator=(const IBodyOwner&) = delete;
    virtual ~IBodyOwner() = default;

    // The parent of the body's dialogs.
    virtual QWidget* NoteWindow() = 0;
    virtual bool IsClosing() const = 0;
    // Around every dialog the body opens (note commands 750 and 751).
    virtual void BeginModal() = 0;
    virtual void EndModal() = 0;

    virtual FontRecord BodyFont() const = 0;
    virtual std::uint32_t BodyFontColor() const = 0;
    virtual std::uint32_t BodyBackColor() const = 0;
    // bodyFont and bodyFontType.
    virtual void SetBodyFont(const FontRecord& font) = 0;
    // bodyFontColor; the attach panel takes the new colours (726).
    virtual void SetBodyFontColor(std::uint32_t color) = 0;
    // bodyBackColor; the whole window is repainted; the attach panel takes the new colours (726).
    virtual void SetBodyBackColor(std::uint32_t color) = 0;
    // imagePath.
    virtual void SetImagePath(const QString& path) = 0;
    // The background picture; an invalid one means none.
    virtual void SetPicture(const CDib& picture) = 0;

    // The note window and the body repainted at once.
    virtual void RepaintNote() = 0;
    // The body area of the note window repainted without erasing.
    virtual void RepaintBodyArea() = 0;
    // The title bar's notecmd::kFinishTitleEdit: an open title edit is finished.
    virtual void FinishTitleEdit() = 0;
    // "Edit..": a title-only note shows its body again, without saving.
    virtual void ShowBodyForEditing() = 0;

    // The body's text changed: the note marks it for storing.
    virtual void BodyTextChanged() = 0;
    virtual void BodyFocusChanged(bool focused) = 0;
    // Left button down in the body: the alarm sound and flashing stop.
    virtual void BodyLeftButtonDown() = 0;
    // Right button down in the body: the body menu.
    virtual void BodyContextMenu(const QPoint& globalPos) = 0;
};

} // namespace zarpine
