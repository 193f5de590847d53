// A fresh folder under the system's temporary directory, removed with everything in it
// when the object goes away. Tests write their files here, never into the working tree.
#pragma once

#include <string>

namespace qvxtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path; }
    // The folder joined with a relative name.
    std::string operator/(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

// Whole-file helpers for setting up and checking fixtures.
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

} // namespace qvxtest
