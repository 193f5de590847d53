// Creates (or replaces and truncates) a file and writes it; the bottom of a writing chain.
#pragma once

#include "orlo/DataWriteStream.h"
#include "orlo/FileStreamBase.h"

namespace orlo {

class FileWriteStream : public DataWriteStream, public FileStreamBase {
public:
    // StreamError 1 when the folder does not exist, 0 when the file cannot be created.
    explicit FileWriteStream(const std::string& path);

    void Write(const void* source, uint32_t n) override;
    // Forces the data to the disk (fsync); nothing lies below.
    void Flush(bool deep) override;
    void Seek(int32_t offset, SeekOrigin origin) override;
    uint32_t Tell() override;
    uint32_t Size() override;
    bool IsOpen() override;

private:
    void CheckOpen() const;
};

} // namespace orlo
