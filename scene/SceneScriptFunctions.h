#pragma once
// The script functions that build scenes and switch between them. Like every
// registered function they answer 1 for success, -1 for a bad argument or a
// handle that names no object of the right class, else the value asked for.

// Builds a scene of type 0 to 3 (not yet current); its handle, or -1.
int SN_CreateScene(int type, const char* name, const char* map, int uiTemplate, int maxCha, int maxObj,
                   int maxItem, int maxEff);

// Makes the scene of the handle current; 1 once the switch was asked for, -1
// for a handle that names no scene.
int GP_GotoScene(int scene);
