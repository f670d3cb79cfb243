// The program's own options, --help and --version, answered without a display or a window.
#pragma once

#include <optional>

// When the arguments ask for help or the version, prints it on standard output and returns the
// exit status; otherwise returns nothing, and every argument is left to Qt as it stands.
std::optional<int> AnswerHelpOrVersion(int argc, char* argv[]);
