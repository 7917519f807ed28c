#pragma once
// Texts of the web services: their addresses, query values and the
// numbers in their answers. Shared by the program's HTTP callers.
#include <cstdint>
#include <string>
#include <string_view>

namespace krv {

// Reads "host" or "host:port" into its parts; a missing port is
// `defaultPort`. False for an empty host or a port that is not a number
// from 1 to 65535.
[[nodiscard]] bool SplitServiceAddress(const std::string& text, uint16_t defaultPort, std::string& host,
                                       uint16_t& port);

// The text as a query value: letters, digits and "-_.~" stay, every other
// byte becomes "%XX".
std::string PercentEncode(const std::string& text);

} // namespace krv
