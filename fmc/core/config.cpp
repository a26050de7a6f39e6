#include "fmc/core/config.h"
