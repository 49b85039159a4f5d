#pragma once

#include <string>

namespace engine {

/// Opens a web address in the system's browser. Anything but http and https is refused with a warning,
/// and an application without real devices opens nothing.
void OpenInBrowser(const std::string& url);

}  // namespace engine
