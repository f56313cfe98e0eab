#include "SkinPalette.h"
