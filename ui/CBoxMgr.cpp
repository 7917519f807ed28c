#include "ui/CBoxMgr.h"

GUI::CBoxMgr g_stBoxMgr;
