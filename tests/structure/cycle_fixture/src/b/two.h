#pragma once
// The loop's middle.

#include "c/three.h"
