// The program's clipboard layer over the system clipboard: plain text, and one rich-text
// document that grows with each appended fragment until the store is cleared. Texts are in the
// program's code page.
#pragma once

#include <string>

// Empties the accumulated rich text and the clipboard.
void ClipClr();
// ClipClr, then the text as plain text.
void ClipPutText(const std::string& text);
// The text after the clipboard's plain text and two line ends when that is not blank;
// otherwise the text alone.
void ClipAppend(const std::string& text);
// Appends a rich-text fragment to the accumulated document and puts the whole document on the
// clipboard as rich text (with its plain text beside it). An empty fragment does nothing.
void ClipAppendRTF(const std::string& rtf);
// ClipClr, then ClipAppendRTF.
void ClipPutRTF(const std::string& rtf);
// The clipboard's plain text.
void ClipGetText(std::string& text);
// Nothing to release: the system clipboard owns what it was given.
void ClipEnd();
// No word processor is reached from this build: false.
bool ClipPasteIntoWordProcessor();

// The accumulated document with a fragment added: the fragment alone at first, then every
// fragment a group of one outer group, two "\par " between them.
std::string ClipJoinRTF(const std::string& document, const std::string& rtf);
const std::string& ClipAccumulatedRTF();
