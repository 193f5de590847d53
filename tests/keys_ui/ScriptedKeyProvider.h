// A KeyProvider for tests of the procedures that ask for keys: each request takes the next
// scripted answer (a key, or nothing for Cancel) and is recorded with what it asked for.
#pragma once

#include "keys/ui/KeyProvider.h"

#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace qvxtest {

struct KeyRequest {
    QWidget* parent;
    keys::FormatKind kind;
    bool confirmationRequired;
};

class ScriptedKeyProvider : public keys::KeyProvider {
public:
    bool GetKey(QWidget* parent, keys::FormatKind kind, bool confirmationRequired,
                keys::DocumentKey& out) override {
        requests.push_back({parent, kind, confirmationRequired});
        if (answers.empty()) {
            ADD_FAILURE() << "key asked for without a scripted answer";
            return false;
        }
        std::optional<keys::DocumentKey> answer = answers.front();
        answers.pop_front();
        if (!answer)
            return false;
        out = *answer;
        return true;
    }

    std::deque<std::optional<keys::DocumentKey>> answers;
    std::vector<KeyRequest> requests;
};

} // namespace qvxtest
