#pragma once
// Socket failures in the numbering of Windows Sockets, which the game's
// close reasons and messages show (10054 connection reset, 10061 refused,
// 10060 timed out, ...). Every socket call of the program reports its errno
// through here, so a close reason means the same on every system.
namespace platform {

inline constexpr int kWsaEWouldBlock = 10035;
inline constexpr int kWsaENetDown = 10050;
inline constexpr int kWsaENotInitialised = 10093;

// The Windows Sockets number of an errno value of a socket call; -2 for a
// value that has none (the transport's reason for any other socket failure).
int ToWinsockError(int error);

// ToWinsockError of the calling thread's errno.
int LastSocketError();

} // namespace platform
