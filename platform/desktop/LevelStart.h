// LevelStart: for play-testing, puts the game straight onto the ready board
// of one level, with the inventory loaded from the store as the main menu
// would load it.
#pragma once

void startOnReadyBoard(int level);
