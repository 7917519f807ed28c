/*
 * Defines the one shared hook table, whose hooks start empty.
 */
#include "app/GameModules.h"

GameModules g_GameModules;
