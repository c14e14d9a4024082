#pragma once

#include <functional>

namespace zarpine {

// Switching the computer off. The request is asynchronous: done is called on
// the GUI thread with whether the system accepted it.
class IPowerControl {
public:
    IPowerControl() = default;
    IPowerControl(const IPowerControl&) = delete;
    IPowerControl& operator=(const IPowerControl&) = delete;
    virtual ~IPowerControl() = default;

    // skipInhibitors: go down even where a program has asked to delay or block it.
    virtual void PowerOff(bool skipInhibitors, std::function<void(bool accepted)> done) = 0;
};

} // namespace zarpine
