#pragma once
// The editor set's places in the editor units' start-up list (cxEditStartUp.h), and the one call
// a program makes before its first form: every editor kind registered, the repository item
// classes known to form streaming, and the default items of data-set field types and of data
// value types made.

// Hands in the steps of the editor framework's units and of this folder's units.
void cxProvideEditorSetUnits();
// Hands in every unit's steps, then starts the list (a second call only counts).
void cxStartEditorUnits();
// Stops the list: the default items and registries go, the editor kinds' registry and the
// default repository with them.
void cxStopEditorUnits();
