#pragma once
// A folder outside the loop that includes into it.

#include "a/one.h"
