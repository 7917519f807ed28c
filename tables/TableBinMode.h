#pragma once
// The "table_bin" start mode: reads every game table from its text form,
// writes each binary form anew and converts the message table, which is how
// the binary tables that a normal run reads are made; the resource table is
// read and written a second time after the others. The engine is never
// started in this mode. Returns the process exit code: 0 when every table
// was converted; otherwise kTableBinFailedExitCode, after naming each table
// that was not, with its file, line and fault, on the standard error and the
// "table" log. Such a table keeps its old binary form.
constexpr int kTableBinFailedExitCode = 1;
int RunTableBinMode();
