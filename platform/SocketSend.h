#pragma once
// Sending a whole buffer on a blocking stream socket: a send may take only
// part of it, and a signal may interrupt it.
#include <cstddef>

namespace platform {

// False when the socket fails or closes before every byte is taken; a
// closed peer never raises SIGPIPE.
[[nodiscard]] bool SendAll(int socket, const void* bytes, size_t size);

} // namespace platform
