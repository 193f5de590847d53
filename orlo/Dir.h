// A directory path in full form, with recursive creation and removal.
#pragma once

#include "orlo/FileBase.h"

namespace orlo {

class Dir : public FileBase {
public:
    // FileError 6 when the path has no full form, 0 when something else than a directory
    // is there; with create set, makes the directory and its missing ancestors.
    explicit Dir(const std::string& path, bool create = false);

    bool Create() override;
    // Deletes everything below, then the directory itself. Symbolic links are removed,
    // never followed.
    bool Remove() override;
    // False when nothing is there, true for a directory, FileError 0 for anything else.
    bool Exists() override;
};

} // namespace orlo
