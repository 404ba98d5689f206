// The commands are written in the toolkit's terms: its records and functions
// are named without qualification inside the command-line tool.
#pragma once

namespace qvx_toolkit {}

namespace qvx_cli {
using namespace qvx_toolkit;
}  // namespace qvx_cli
