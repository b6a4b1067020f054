/*
 * Defines the one toolkit object that the toolkit's functions share.
 */
#include "toolkit/state.h"

ToolkitState toolkit;
