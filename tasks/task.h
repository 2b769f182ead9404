// Runs one task. It owns its trial function, its streams and its ensemble,
// and shares nothing with other tasks, so its result does not depend on
// the thread that runs it or on the tasks beside it.
#pragma once

#include "tasks/results.h"
#include "tasks/task_definition.h"
#include "walk/walk_control.h"

// VMC from a start about the protons; DMC from VMC's last ensemble.
TaskResult run_task(const TaskDefinition& task, const WalkControl& control);

// The result of a task stopped by a cancel before its end: each walk it
// reports unfinished.
TaskResult unfinished_result(const TaskDefinition& task);
