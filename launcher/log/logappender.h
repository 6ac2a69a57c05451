#pragma once
// The launcher's log writer.

// Closes the writer: the buffered lines reach the log file; later lines are dropped.
void closeLogWriter();
