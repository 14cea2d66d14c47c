// A line trace that stops mid-run (a full disk) is reported at once: one
// line on standard error and one error box, while the program goes on.
#pragma once

#include <cstdio>
#include <string>

namespace vitrolux {

class TForm1;
class VcdTrace;

// The box is shown from the event loop, never in the middle of a link
// action. `path` names the file in the messages.
void reportTraceFailures(VcdTrace& trace, const std::string& path, TForm1& form,
                         std::FILE* errors = stderr);

}  // namespace vitrolux
