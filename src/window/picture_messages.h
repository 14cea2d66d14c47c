// The lines of the picture readers and writers in the windows' language.
// The core says what went wrong in one English line ("NAME: reason"), as
// the command line prints it; the windows show the same line in French,
// each reason translated by its pattern, the name in quotes with its
// control characters shown as \xNN.
#pragma once

#include <QString>
#include <string>

namespace vitrolux {

// `line` as a reader or writer gave it, `name` the file or thing it names
// at its start ("clipboard", a path).
QString pictureMessage(const std::string& name, const std::string& line);
// The reason alone, without the name.
QString pictureReason(const std::string& name, const std::string& line);

// Why `name` cannot name the C array, in the windows' language; empty when
// it can.
QString cNameMessage(const std::string& name);

}  // namespace vitrolux
