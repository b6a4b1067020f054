// Where Print Screen puts its files: a "pcgames" folder in the user's
// pictures folder, as the desktop names it, so that they never land in
// whatever folder the program was started from.
#pragma once

#include <string>

namespace pcwindow {

// The user's pictures folder: $XDG_PICTURES_DIR; else XDG_PICTURES_DIR as
// ~/.config/user-dirs.dirs (or $XDG_CONFIG_HOME/user-dirs.dirs) sets it,
// when it is "$HOME/..." or an absolute path; else ~/Pictures. Empty when
// there is no home folder to go by.
std::string user_pictures_folder();

// The value of XDG_PICTURES_DIR in the text of a user-dirs.dirs file, with
// $HOME at its start replaced by home; empty when the file does not set it
// to a folder of its own. Nothing else in the value is expanded: the file
// is read, never run.
std::string pictures_folder_in_user_dirs(const std::string& text, const std::string& home);

// user_pictures_folder() + "/pcgames".
std::string screen_files_folder();

}  // namespace pcwindow
