// The program's own options, --help and --version, answered without a display or a window.
#pragma once

#include <QString>
#include <optional>

// When the arguments ask for help or the version, prints it on standard output and returns the
// exit status; otherwise returns nothing, and every argument is left to Qt as it stands.
std::optional<int> AnswerHelpOrVersion(int argc, char* argv[]);

// The help as a message box shows it (on Windows, where pipster was started without a console):
// no columns, which its proportional font would not line up, and short lines.
QString MessageBoxHelp();
