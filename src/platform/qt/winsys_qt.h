// Widget-bound routines of the Windows layer.
#pragma once

class QWidget;

// Stops redrawing of a window; EndUpdateEx resumes it and repaints it with its children.
void BeginUpdateEx(QWidget* window);
void EndUpdateEx(QWidget* window);
