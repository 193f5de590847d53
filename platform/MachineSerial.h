// The identifier of this operating-system installation, which stands in for the password when
// the user leaves it empty ("this PC"). Read once and kept for the rest of the process.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The first line of /etc/machine-id, else of /var/lib/dbus/machine-id; nothing when neither has
// a non-empty one. Only a non-empty result is kept, so after a failure the next call reads again.
std::optional<std::u16string> GetMachineSerial();

// The files GetMachineSerial reads, in order; also forgets what it kept. For tests.
void SetMachineSerialSources(std::vector<std::string> paths);

// The files read by default.
std::vector<std::string> DefaultMachineSerialSources();

} // namespace platform
