// The open file of a file stream: its descriptor, held under an exclusive lock so no second
// stream can open the same file, and its full path.
#pragma once

#include "orlo/SeekOrigin.h"

#include <cstdint>
#include <string>

namespace orlo {

class FileStreamBase {
public:
    FileStreamBase(const FileStreamBase&) = delete;
    FileStreamBase& operator=(const FileStreamBase&) = delete;

    const std::string& Path() const { return path; }

protected:
    FileStreamBase() = default;
    ~FileStreamBase();

    // Opens the file for reading (existing only) or writing (created, or replaced and
    // truncated). StreamError 1 when it (or its folder) does not exist, 0 otherwise.
    void Open(const std::string& given, bool reading);
    void Close();
    bool HandleValid() const { return handle >= 0; }

    // Shared operations of both file streams; the caller has checked the handle.
    void SeekFile(int32_t offset, SeekOrigin origin);
    uint32_t TellFile();
    uint32_t SizeFile();

    int handle = -1;
    bool tooLarge = false; // the file was 4 GiB or more when opened
    std::string path;
};

} // namespace orlo
