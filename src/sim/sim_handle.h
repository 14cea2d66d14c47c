// What a vx_sim handle is, for the files of the C interface.
#pragma once

#include "sim/sim_module.h"

struct vx_sim {
    vitrolux::SimModule module;
};
