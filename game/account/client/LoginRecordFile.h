#pragma once

#include <string>

/// A file of the data folder that holds one encrypted text, as the only member of a `JSONEncryption` object
/// in the MS-NRBF stream format. It is replaced atomically, and only its owner can read it.
struct LoginRecordFile {
    const char* name;

    /// False, with the reason logged, if it could not be written.
    bool Write(std::string_view text) const;
    /// Empty if the file is missing or cannot be read.
    std::string Read() const;
    /// False if there was none.
    bool Delete() const;
};
