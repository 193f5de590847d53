// The main window's record of the open document: where it lives, the key it was opened or last
// saved with, and whether it is shown view-only.
#pragma once

#include "keys/DocumentKey.h"

#include <string>

struct DocumentState {
    std::string path; // UTF-8 full path; empty for an untitled document
    keys::DocumentKey key;
    bool viewOnly = false;
};
