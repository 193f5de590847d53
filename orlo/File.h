// A file path in full form, with the file's size and last write time when it was made.
#pragma once

#include "orlo/FileBase.h"

#include <cstdint>

namespace orlo {

// Broken-down UTC time, all zero when no file existed.
struct SystemTime {
    uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0;
    uint16_t hour = 0, minute = 0, second = 0, milliseconds = 0;
};

class File : public FileBase {
public:
    // FileError 6 when the path has no full form, 7 when it names a directory.
    explicit File(const std::string& path);

    // Creates the parent folder and every missing ancestor.
    bool Create() override;
    // False when no file exists; FileError 3 when deleting fails.
    bool Remove() override;
    // FileError 7 when the path names a directory; otherwise whether a file exists.
    bool Exists() override;

    uint32_t Size() const { return size; }
    const SystemTime& LastWriteTime() const { return lastWriteTime; }

private:
    uint32_t size = 0;
    SystemTime lastWriteTime;
};

} // namespace orlo
