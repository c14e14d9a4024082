#pragma once

#include <QObject>
#include <QString>

namespace zarpine {

// Plays a sound file once without blocking. A file that cannot be played is
// reported by Play at once when it is missing or unreadable, and by Failed
// when the decoder gives up later.
class ISoundPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool Play(const QString& path) = 0;
    virtual bool Stop() = 0;
    virtual bool Playing() const = 0;

Q_SIGNALS:
    void Failed();
};

} // namespace zarpine
