#pragma once

#include "alarms/AlarmTime.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QTimeEdit;

namespace zarpine {

// "Note Expire": the moment a note deletes itself, or none.
class CNoteExpire : public QDialog {
    Q_OBJECT
public:
    enum Id : int { kExpireOn = 700, kDate = 701, kTime = 702 };

    // expireTime 0 means none.
    CNoteExpire(QWidget* parent, AlarmTime::Value expireTime);
    // 0 when "Expire on" is not ticked.
    AlarmTime::Value ExpireTime() const { return chosen; }
    void accept() override;

private:
    void ApplyEnabling();
    QCheckBox* expireOn;
    QDateEdit* date;
    QTimeEdit* time;
    AlarmTime::Value chosen = 0;
};

} // namespace zarpine
