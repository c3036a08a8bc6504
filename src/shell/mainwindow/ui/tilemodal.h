// The editor's hypertext mode: the document window a link just opened (minimised, since the
// editor followed the link) is taken over into the editor's view window and closed.
#pragma once

class TEditorWindow;

// With an editor and a text window the openers just made: the view window is set up as a
// paragraph box, sized, loaded with the window's own paragraph stream, shown read-only with a
// vertical scroll bar and focused, at the window's caret and selection; the window is then
// closed and forgotten. Nothing without either; a picture window is left where it is.
void TileModal(TEditorWindow* editor);
