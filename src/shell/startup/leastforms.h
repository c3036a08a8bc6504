// What start-up and shutdown need of the study tools, the editor, the module compiler and the
// installation subsystem, in the least form that keeps the start-up road whole until those
// subsystems are built. Each says what it does; none shows anything.
#pragma once

#include <string>

#include "compiler/notes/compilemodule.h"  // InitialCompileModule
#include "engine/enginehooks.h"
#include "foundation/basetypes.h"

// Study tools.
// InitialAudio, AudioBibleStartupLog, IsAudioActive, IsAudioBibleEnabled.
#include "study/media/audio.h"
// CreateAnnotatedTextControlSet and the note pointer of "SysMrk".
#include "study/annotation/annotate.h"

// Editor: IsEditorActive, IsEditorForm, IsEditorClipboardTarget, EditorBringToFront.
#include "editor/editor.h"
// The spelling dictionaries: UpdateSystemDictionaries, IsSpellingArchive.
#include "editor/spelling/spelldict.h"

// Module compiler and maintenance.
// The migration run of the module compiler (compiler/maintenance/migrate2.h).
void MigrateModulesToVersionTwo();
bool IsModuleListFile();        // "Internet.Lst" in the program folder

// Installation and maintenance.

// Main window: the Bible stories folder (the CD's or the program folder's "BibleLnd").
extern std::string gBibleLandPath;
extern bool gBibleLandIndex;
void SetBibleLandPath();
