// Common base of File and Dir: a full path and the three file-system operations.
#pragma once

#include <string>

namespace orlo {

class Dir;

class FileBase {
public:
    virtual bool Create() = 0;
    virtual bool Remove() = 0;
    virtual bool Exists() = 0;

    const std::string& Path() const { return path; }
    // The folder that holds this path; FileError 5 for the root.
    Dir Parent() const;

protected:
    FileBase() = default;
    FileBase(const FileBase&) = default;
    FileBase& operator=(const FileBase&) = default;
    ~FileBase() = default;

    // Sets path to the full form of the given one; FileError 6 when it has none.
    void SetFullPath(const std::string& given);

    std::string path;
};

} // namespace orlo
