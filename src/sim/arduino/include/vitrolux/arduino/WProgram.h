/* The header of Arduino's cores before 1.0, which older libraries include. */
#include "Arduino.h"
