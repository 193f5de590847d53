// The failure objects of the whole program: a numeric code, a family tag and the complete
// message shown to the user. Thrown by value, caught by reference.
#pragma once

#include <cstdint>
#include <string>

namespace orlo {

class Error {
public:
    // A general application error: code 2, kind 0, the text as the message.
    explicit Error(std::string text);
    virtual ~Error();

    Error(const Error&) = default;
    Error& operator=(const Error&) = default;

    // Family tags.
    static constexpr int32_t KindGeneral = 0;
    static constexpr int32_t KindStream = 1;
    static constexpr int32_t KindFile = 2;
    static constexpr int32_t KindStreamWithPath = 4;

    int32_t code;
    int32_t kind;
    std::string message; // UTF-8

protected:
    Error(int32_t code, int32_t kind, std::string message);
};

// Failures of the stream framework; the code indexes the stream message table.
class StreamError : public Error {
public:
    static constexpr int32_t OpenFailed = 0;
    static constexpr int32_t NotFound = 1;
    static constexpr int32_t ReadFailed = 2;
    static constexpr int32_t FileOperationFailed = 3;
    static constexpr int32_t NotEnoughData = 4;
    static constexpr int32_t SeekFailed = 5;
    static constexpr int32_t WriteFailed = 6;
    static constexpr int32_t NoOutputSpace = 7;
    static constexpr int32_t NotSupported = 8;
    static constexpr int32_t IoError = 9;
    static constexpr int32_t InvalidStream = 10;
    static constexpr int32_t ZlibInitFailed = 11;
    static constexpr int32_t CompressFailed = 12;
    static constexpr int32_t DecompressFailed = 13;
    static constexpr int32_t NumberConversion = 14;
    static constexpr int32_t Overflow = 15;
    static constexpr int32_t Generic = 16;
    static constexpr int32_t CodeCount = 17;

    // kind 1, no path.
    explicit StreamError(int32_t code);
    // kind 4, the path appended to the table text.
    StreamError(int32_t code, std::string path);

    // The table text for a code; empty for a code outside the table.
    static const char* TableText(int32_t code);

    std::string path;
};

// Failures of the file-system classes; the code indexes the file message table.
class FileError : public Error {
public:
    static constexpr int32_t NotDirectory = 0;
    static constexpr int32_t CreateDirFailed = 1;
    static constexpr int32_t RemoveDirFailed = 2;
    static constexpr int32_t RemoveFileFailed = 3;
    static constexpr int32_t TempDirFailed = 4;
    static constexpr int32_t NoParent = 5;
    static constexpr int32_t BadFileName = 6;
    static constexpr int32_t NotFile = 7;
    static constexpr int32_t CodeCount = 8;

    // kind 2; the table text alone (the form code 5 is made in).
    explicit FileError(int32_t code);
    // kind 2, the path appended to the table text.
    FileError(int32_t code, std::string path);

    static const char* TableText(int32_t code);

    std::string path;
};

} // namespace orlo
