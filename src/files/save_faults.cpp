/*
 * A single shared SaveFaults whose before() lets every call run.
 */
#include "files/save_faults.h"

namespace vitrolux {

SaveFaults& noSaveFaults() {
    static SaveFaults none;
    return none;
}

}  // namespace vitrolux
