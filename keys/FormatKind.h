// Which document format a key is asked for; it decides the key sources and the password rule.
#pragma once

namespace keys {

enum class FormatKind : int { DX = 0, V1 = 1, A = 2 };

} // namespace keys
