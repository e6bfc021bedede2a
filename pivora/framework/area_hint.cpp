/*
 * Registers CAreaHint for the framework's runtime type checks.
 */
#include "pivora/area_hint.h"

IMPLEMENT_DYNAMIC(CAreaHint, CObject)
