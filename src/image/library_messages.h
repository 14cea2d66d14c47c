// What Qt and the image libraries under it (libpng, libjpeg) would print
// on standard error, kept instead, so that a command says one line of its
// own and folds their words into it.
#pragma once

#include <string>

namespace vitrolux {

// From now on, Qt's messages are kept rather than printed. For the
// commands only: the window shows its own boxes.
void keepLibraryMessages();

// The messages kept since the last call, joined by "; " with their
// category prefixes removed; empty when there are none.
std::string takeLibraryMessages();

// While one lives, what is written to standard error (libpng's own
// "libpng error: ..." lines, which bypass Qt) is kept with Qt's messages.
class StderrKept {
public:
    StderrKept();
    ~StderrKept();
    StderrKept(const StderrKept&) = delete;
    StderrKept& operator=(const StderrKept&) = delete;

private:
    int saved_ = -1;  // the real standard error
    int file_ = -1;   // where it goes meanwhile
};

}  // namespace vitrolux
