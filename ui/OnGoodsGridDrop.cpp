#include "ui/OnGoodsGridDrop.h"

namespace GUI {

void OnGoodsGridDrop(CGoodsGrid*, CCommandObj*, int, bool& accept) { accept = false; }

} // namespace GUI
