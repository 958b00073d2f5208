// The default stage: what no pattern took goes to the [Default] command.
#include "dispatch/stages.h"

void RunDefaultStage(RunState* run) { (void)run; }
