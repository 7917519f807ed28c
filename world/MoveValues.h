#pragma once
// The process-wide values the move states keep and the main character's
// walk reads: the move rate multiplies its per-frame progress.
extern float g_fMoveRate;
