/*
 * Lets the user tick an expiry and pick its local date and time, with 0 standing for none
 * throughout. The tick box drives whether the two editors are enabled, and accept turns their
 * contents into the chosen moment. After Cancel the value passed to the constructor is still the
 * answer.
 */
#include "alarms/CNoteExpire.h"

#include "ui/Numbered.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLocale>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace zarpine {

CNoteExpire::CNoteExpire(QWidget* parent, AlarmTime::Value expireTime) : QDialog(parent), chosen(expireTime) {
    setWindowTitle(QStringLiteral("Note Expire"));
    expireOn = new QCheckBox(QStringLiteral("Expire on"), this);
    Numbered(expireOn, kExpireOn);
    expireOn->setChecked(expireTime != 0);
    // Without an expiry the editors start at the present moment rather than at 1970.
    const QDateTime shown =
        expireTime != 0 ? QDateTime::fromSecsSinceEpoch(expireTime) : QDateTime::currentDateTime();
    date = new QDateEdit(shown.date(), this);
    Numbered(date, kDate);
    date->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    // In a zone west of UTC a late hour on the last day can still lie beyond the 32-bit end;
    // accept then yields 0.
    date->setDateRange(QDate(1970, 1, 2), QDate(2038, 1, 18));
    time = new QTimeEdit(shown.time(), this);
    Numbered(time, kTime);
    time->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    connect(expireOn, &QCheckBox::toggled, this, &CNoteExpire::ApplyEnabling);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Ok"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    // Enter on the untouched dialog cancels, so an expiry is not set by accident.
    buttons->button(QDialogButtonBox::Cancel)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNoteExpire::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(expireOn);
    form->addRow(date);
    form->addRow(time);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The tick was set before its signal was connected, so the first state has to be applied by
    // hand.
    ApplyEnabling();
}

void CNoteExpire::ApplyEnabling() {
    date->setEnabled(expireOn->isChecked());
    time->setEnabled(expireOn->isChecked());
}

void CNoteExpire::accept() {
    // Cleared first, so that an unticked box ends as no expiry.
    chosen = 0;
    if (expireOn->isChecked()) {
        std::tm local{};
        // The broken-down year counts from 1900 and the month from 0, so March 2026 is 126 and 2.
        local.tm_year = date->date().year() - 1900;
        local.tm_mon = date->date().month() - 1;
        local.tm_mday = date->date().day();
        local.tm_hour = time->time().hour();
        local.tm_min = time->time().minute();
        local.tm_sec = time->time().second();
        // A moment a time value cannot hold is no expiry rather than a wrong one.
        chosen = AlarmTime::FromLocal(local).value_or(0);
    }
    QDialog::accept();
}

} // namespace zarpine
