// Reads a file; the bottom of a reading chain. No buffering of its own.
#pragma once

#include "orlo/DataReadStream.h"
#include "orlo/FileStreamBase.h"

namespace orlo {

class FileReadStream : public DataReadStream, public FileStreamBase {
public:
    // StreamError 1 when the file does not exist, 0 when it cannot be opened.
    explicit FileReadStream(const std::string& path);

    uint32_t Read(void* destination, uint32_t n) override;
    uint32_t Size() override;
    void Seek(int32_t offset, SeekOrigin origin) override;
    void Skip(uint32_t n) override;
    uint32_t Tell() override;
    bool IsOpen() override;

private:
    void CheckOpen() const;
};

} // namespace orlo
