#pragma once
// The shared free routines, by topic: numbers, text, files, processes, scrambled data and
// messages. Code includes the topic's own header (base/davutils_<topic>.h); this one gathers them
// for the headers that still hand the whole set on to their includers.

#include "base/davutils_files.h"
#include "base/davutils_numbers.h"
#include "base/davutils_process.h"
#include "base/davutils_scramble.h"
#include "base/davutils_text.h"
