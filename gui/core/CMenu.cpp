#include "gui/core/CMenu.h"

namespace GUI {
namespace {

int g_nCloseAll = 0;

} // namespace

void CMenu::CloseAll() { ++g_nCloseAll; }

int CMenu::GetCloseAllCount() { return g_nCloseAll; }

} // namespace GUI
