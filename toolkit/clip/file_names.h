// File kinds are told apart by extension, whatever case a user types it in.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace qvx_toolkit {

// The extension with its dot, in lower case (".ahap"); "" when the last
// component of the path has none.
inline std::string lowerExtension(const std::string &path) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

}  // namespace qvx_toolkit
