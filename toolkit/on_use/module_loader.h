// Parts of the toolkit whose libraries are heavy to load (the sound analysis,
// cairo's PNG plots) are built as modules and loaded the first time they are
// used, so that a command that never needs them starts without them.
#pragma once

#include <string>

namespace qvx_toolkit {

// Loads `file` and calls its entry function, which returns the module's
// table of functions; the table's first member is its layout number, and a
// module whose number is not `layout` (one left over from another build) is
// refused. Looks beside the binary that holds this code (the executable or
// the Python extension), then in the library folder installed next to it,
// then in the build tree. Throws InputError naming the file when none loads.
// Each module is loaded once; the table lives as long as the process.
const void *loadModuleTable(const std::string &file, const char *entry, int layout);

}  // namespace qvx_toolkit
