#pragma once

#include <optional>
#include <string>
#include <string_view>

/// A file of the data folder that holds one encrypted text, as the only member of a `JSONEncryption` object
/// in the MS-NRBF stream format. It is replaced atomically, and only its owner can read it.
struct LoginRecordFile {
    const char* name;

    /// False, with the reason logged, if it could not be written.
    bool Write(std::string_view text) const;
    /// Nothing if the file is missing; throws, saying why, if it is damaged beyond reading.
    std::optional<std::string> Read() const;
    /// Renames a damaged file aside, with a warning that names it. Returns the new name, or nothing
    /// if it could not be renamed.
    std::string KeepAside(std::string_view why) const;
    /// False if there was none.
    bool Delete() const;
};
