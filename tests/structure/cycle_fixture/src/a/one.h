#pragma once
// One end of a loop of includes between folders, for the cycle check.

#include "b/two.h"
