// Replaces a file only once its new content is complete on disk: the content is written to a
// temporary file in the target's folder, flushed to disk and renamed over the target, so a
// failure at any point leaves the old file as it was.
#pragma once

#include <functional>
#include <string>

namespace platform {

class SafeSave {
public:
    // Creates the temporary file. Throws orlo::StreamError with the target's path: 1 when its
    // folder does not exist, 0 when the target is a directory, cannot be written or is held open
    // by another stream, or no file can be made in the folder. A symbolic link as the target is
    // followed, so the link keeps pointing at the saved file.
    explicit SafeSave(const std::string& target);
    // Removes the temporary file unless Commit succeeded.
    ~SafeSave();
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    // Where the new content goes; the caller writes it with its own streams and closes them
    // before Commit.
    const std::string& TempPath() const { return tempPath; }

    // Forces the temporary file to disk, gives it the old file's permission bits and renames it
    // over the target. StreamError 6 with the target's full path on failure.
    void Commit();

private:
    std::string target;      // as the caller gave it
    std::string destination; // full path of the file that is replaced
    std::string tempPath;
    int lockHandle = -1; // the old file, locked against other streams until the end
    bool committed = false;
};

// Runs write with the temporary path, then commits. Stream errors that name the temporary file
// are thrown again naming the target, so messages show the file the user chose.
void SaveSafely(const std::string& target, const std::function<void(const std::string&)>& write);

} // namespace platform
