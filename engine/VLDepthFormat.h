#pragma once
// The depth-buffer formats a video mode is asked for, as Direct3D numbers
// them. The software screen keeps its own depth buffer whatever the format,
// so it takes both formats the game asks for; the last format asked for is
// kept for whoever checks the switch.
namespace Vexlor {

// True for D3DFMT_D24X8 (77) and D3DFMT_D16 (80).
bool IsDepthFormatUsable(int format);
// 0 before the first switch.
int GetLastDepthFormat();
void SetLastDepthFormat(int format);

} // namespace Vexlor
