#pragma once

#include "platform/IPowerControl.h"

#include <vector>

namespace zarpine {

// Test double: remembers each request and answers it with `accepted`.
class RecordingPowerControl final : public IPowerControl {
public:
    void PowerOff(bool skipInhibitors, std::function<void(bool accepted)> done) override {
        requests.push_back(skipInhibitors);
        done(accepted);
    }
    std::vector<bool> requests; // skipInhibitors of each request
    bool accepted = true;
};

} // namespace zarpine
