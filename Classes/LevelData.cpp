/*
 * The factory hands out an auto-released row holding the default values.
 */
#include "LevelData.h"

LevelData* LevelData::create() { return eng::autoreleased(new LevelData()); }
