#include "services/backend/Mail.h"

#include <fmt/chrono.h>

#include <ctime>

#include "engine/base/Files.h"
#include "services/backend/Secrets.h"

namespace local_backend {

void WriteToOutbox(const std::filesystem::path& folder, const Mail& mail) {
    // The address is anybody's input, so it stays out of the file's name.
    const std::string name = fmt::format("{:%Y%m%d-%H%M%S}-{}.txt", fmt::gmtime(std::time(nullptr)), RandomHex(4));
    engine::WriteFileAtomically(
        folder / name, fmt::format("To: {}\nSubject: {}\n\nYour code is {}\n", mail.to, mail.subject, mail.code));
}

}  // namespace local_backend
