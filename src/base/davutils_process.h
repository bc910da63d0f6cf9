#pragma once
// This process and others: memory in use, and running a program to its end.

#include <QString>
#include <QStringList>
#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Processes
// ---------------------------------------------------------------------------------------------

// Bytes the allocator has handed out and not taken back.
uint64_t MemoryInUse();

// Resident memory of this process in bytes; 0 when it cannot be read.
uint64_t WorkingSetSize();

// True for a 32-bit build of the program running on a 64-bit system.
bool IsWow64();


// Starts program with its arguments (no shell involved), waits without limit for it to end and
// returns its exit code; −1 when it cannot be started or does not end normally.
int32_t RunAndWait(const QString &program, const QStringList &arguments, const QString &workingFolder = QString());
