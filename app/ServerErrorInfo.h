#pragma once
// The English texts of the servers' error codes, shown in error boxes and
// written to the logs.

// The text of a code; an unknown code gives the code in decimal followed by
// the range of servers it comes from. The result lives in one buffer that
// the next call overwrites. Main thread only.
const char* GetServerErrorInfo(int code);
