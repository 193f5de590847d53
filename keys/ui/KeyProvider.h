// How a document procedure obtains a key: the application's provider runs the key dialog, tests
// answer from a script.
#pragma once

#include "keys/DocumentKey.h"
#include "keys/FormatKind.h"

class QWidget;

namespace keys {

class KeyProvider {
public:
    virtual ~KeyProvider() = default;

    // Asks for a key of the kind, typed twice when confirmationRequired; true with the key in out
    // when the user pressed OK, false (out untouched) when the request was cancelled.
    virtual bool GetKey(QWidget* parent, FormatKind kind, bool confirmationRequired,
                        DocumentKey& out) = 0;
};

} // namespace keys
