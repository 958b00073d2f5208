// The pattern stage: files sorted by the masks of the numbered pattern sections.
#include "dispatch/stages.h"

void RunPatternStage(RunState* run) { (void)run; }
