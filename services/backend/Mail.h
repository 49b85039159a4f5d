#pragma once

#include <filesystem>
#include <string>

namespace local_backend {

/// An e-mail that carries a verification code.
struct Mail {
    std::string to;
    std::string subject;
    std::string code;
};

/// Leaves the mail in a folder, as a text file that only this user can read. Throws on failure.
void WriteToOutbox(const std::filesystem::path& folder, const Mail& mail);

}  // namespace local_backend
