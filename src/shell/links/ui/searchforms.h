// The search dialog's shell: the main window's search fields, the input histories, the
// Quick Study entry, the status line, the range and the search-result windows, installed
// behind the study dialogs' interface; the menu items and the Quick Study button open it.
#pragma once

// Installs the shell interface of the search dialogs and the Quick Study button's opener.
void InstallSearchForms();
// Takes the shell interface away again (tests).
void RemoveSearchForms();
