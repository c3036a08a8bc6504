// The catalogue side of the engine links: serves TCatalogueQueries (engine/enginelinks.h)
// from gBibleCtl, so the character tables, the engine string routines and the
// associated-version look-up read the real module catalogue.
#pragma once

// Makes the engine links' catalogue the adapter over gBibleCtl (ResetEngineLinks undoes it).
void InstallCatalogueQueries();
