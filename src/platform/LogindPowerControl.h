#pragma once

#include "platform/IPowerControl.h"

#include <QString>

namespace zarpine {

// PowerOff through systemd-logind on the system bus (or the bus named, for
// tests on a private bus). The user may be asked to authorise it.
class LogindPowerControl final : public IPowerControl {
public:
    static constexpr unsigned long long kSkipInhibitors = 1ULL << 4;

    // An empty name means the system bus; otherwise a bus address.
    explicit LogindPowerControl(QString busAddress = QString());
    void PowerOff(bool skipInhibitors, std::function<void(bool accepted)> done) override;

private:
    QString address;
};

} // namespace zarpine
