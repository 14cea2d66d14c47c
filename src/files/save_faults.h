// The system calls of a save, as a seam for tests: each call asks first,
// and a test answers with an error to make that call fail, or ends the
// process there to see what a kill leaves behind.
#pragma once

namespace vitrolux {

enum class SaveCall { CreateTemp, Write, Sync, Link, Rename, Remove };

class SaveFaults {
public:
    virtual ~SaveFaults() = default;
    // 0 lets the call run; an errno value makes it fail with that error.
    virtual int before(SaveCall) { return 0; }
};

// The real system: every call runs.
SaveFaults& noSaveFaults();

}  // namespace vitrolux
