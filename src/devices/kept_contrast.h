// The Vop and bias system that the user chose for each device, kept in a
// small text file of the user's configuration folder so that send and the
// window start from them. One line per device:
//
//     VOP BS DEVICE
//
// Vop 0-127 and bias system 0-7 in decimal, then the device's name as the
// command line gives it (the rest of the line, spaces included). Lines
// starting with '#' and empty lines are comments.
#pragma once

#include <optional>
#include <string>

#include "lcdlink/bring_up.h"

namespace vitrolux {

// $XDG_CONFIG_HOME/vitrolux/contrast, else $HOME/.config/vitrolux/contrast
// (either variable null or empty counts as unset; XDG_CONFIG_HOME must be
// an absolute path). Empty when neither gives a folder.
std::string keptContrastPath(const char* xdgConfigHome, const char* home);
// The same from this process's environment.
std::string keptContrastPath();

struct KeptContrastRead {
    std::optional<ContrastSetting> setting;  // the device's line, if good
    // One line, empty when all is well: the file cannot be read, or
    // a line of it is not a setting (those lines are passed over).
    std::string problem;
};

// The setting kept for `device` in the file at `path`. No file, or no line
// for the device, is no setting and no problem.
KeptContrastRead readKeptContrast(const std::string& path, const std::string& device);

// Keeps `setting` for `device`: the file is written whole and then put in
// place of the former one, with every other line as it was (comments and
// lines that are no setting included). The folder is made when missing.
// False with one line in `error` when it cannot be kept (an empty `path`
// among the reasons: no folder for settings); the former file is then
// untouched.
bool keepContrast(const std::string& path, const std::string& device, ContrastSetting setting,
                  std::string& error);

// "VOP,BS" as --keep takes it; empty, or what is wrong.
std::string parseContrastSetting(const std::string& text, ContrastSetting& out);

}  // namespace vitrolux
