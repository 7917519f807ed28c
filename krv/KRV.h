#pragma once
// The login library: asks the login service for a login ticket (the
// "passport") for an account. The password never leaves the machine; the
// service gets its MD5 digest. Each call blocks until the service answers,
// closes the connection or stays silent for ten seconds.
//
// The service is a plain HTTP service at one configured IPv4 address:
//   GET /krv/login?zone=Z&version=V&product=P&account=A&digest=D&extra=E
// where A and E are percent-encoded and D is the digest as 32 lower-case
// hexadecimal digits. Its answer's body is the result code on the first line
// and one text on the second: the passport after kKrvSuccess, else a reply
// such as "[Player_Missing]".
//
// Main thread only: the texts live in the library until the next call.

// Result codes of ipKRV_Login.
constexpr int kKrvSuccess = 10000;
// The service cannot be reached or gave no readable answer; the reply is
// kKrvNoServiceReply.
constexpr int kKrvNoService = 10003;
constexpr const char* kKrvNoServiceReply = "[Service_Unreachable]";

// `address` is "a.b.c.d" or "a.b.c.d:port" (port 8080 when left out).
// 0 when the address reads, -1 when it does not (logins then fail with
// kKrvNoService).
int ipKRV_Init(const char* address);

// Clears the passport and the reply, then asks the service. The result is
// the service's code, or kKrvNoService.
int ipKRV_Login(int zone, int version, int product, const char* account, const char* password, const char* extra);

// The texts of the latest login; empty before any.
const char* ipKRV_Passport();
const char* ipKRV_Reply();
