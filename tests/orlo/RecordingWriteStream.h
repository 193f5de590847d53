// A chain bottom for the filter-stream tests that logs what reaches it: the bytes, the size
// of every Write, every Flush with its deep flag, and its own destruction. The log lives in
// the test, so it can be read after the chain above has deleted the stream.
#pragma once

#include "orlo/DataWriteStream.h"
#include "orlo/Error.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orlotest {

struct WriteLog {
    std::string bytes;
    std::vector<uint32_t> writes;
    std::vector<bool> flushes;
    bool destroyed = false;
};

class RecordingWriteStream : public orlo::DataWriteStream {
public:
    explicit RecordingWriteStream(WriteLog& log_) : log(log_) {}
    ~RecordingWriteStream() override { log.destroyed = true; }

    void Write(const void* source, uint32_t n) override {
        log.bytes.append(static_cast<const char*>(source), n);
        log.writes.push_back(n);
    }
    void Flush(bool deep) override { log.flushes.push_back(deep); }
    void Seek(int32_t, orlo::SeekOrigin) override {
        throw orlo::StreamError(orlo::StreamError::NotSupported);
    }
    uint32_t Tell() override { return static_cast<uint32_t>(log.bytes.size()); }
    uint32_t Size() override { return static_cast<uint32_t>(log.bytes.size()); }
    bool IsOpen() override { return true; }

private:
    WriteLog& log;
};

} // namespace orlotest
