#pragma once
// The Benchmarks menu of the editor ("&Hoogtemerken"), after the Control network menu, for
// an open calculation: compute the benchmarks (berekenhulpmerken, F7), edit them in their
// list (bewerkhulpmerken, Ctrl+F7), delete the project's benchmark file
// (verwijderHulpmerken) and compute a continuous levelling run (waterpassing).

#include "reduction/benchmarks.h"

namespace meridan::editor {

class MRD_Editor;

// The open calculation's benchmark run: its control-station and benchmark files and its
// line scale; `levelling` for the continuous levelling run.
BenchmarkRun benchmarkRunOf(MRD_Editor& editor, bool levelling);

void installBenchmarksMenu(MRD_Editor& editor);

// calcHoogtemerken on the enabled rows of the open calculation, after the invalid-cell
// check; `levelling` for the continuous levelling run.
bool calcHoogtemerken(MRD_Editor& editor, bool levelling);
// The project's benchmarks (offering to compute them when there are none) in the list.
void bewerkhulpmerken(MRD_Editor& editor);
// Message 694; on Yes the project's benchmark file is deleted (a failure is ignored).
void verwijderHulpmerken(MRD_Editor& editor);

} // namespace meridan::editor
