#include "fmc/navdb/nav_database.h"
