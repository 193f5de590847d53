// Where a seek offset counts from; the numbers of the Win32 move methods.
#pragma once

namespace orlo {

enum class SeekOrigin : int { Begin = 0, Current = 1, End = 2 };

} // namespace orlo
