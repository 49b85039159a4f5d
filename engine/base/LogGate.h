#pragma once

#include <functional>

namespace engine {

/// While it exists, a warning or error of this thread is logged only if `admit` says so, and with
/// `informationToo` any line. It is for work done at the request of someone who must not be able to fill
/// the log.
class LogGate {
public:
    explicit LogGate(std::function<bool()> admit, bool informationToo = false);
    LogGate(const LogGate&) = delete;
    LogGate& operator=(const LogGate&) = delete;
    ~LogGate();

    bool Admits(bool information) const { return (information && !informationToo) || admit(); }

private:
    std::function<bool()> admit;
    bool informationToo;
    const LogGate* outer;
};

}  // namespace engine
