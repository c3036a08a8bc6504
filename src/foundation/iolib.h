// Unit iolib: file control blocks, the folder iterator and folder operations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basetypes.h"
#include "foundation/errors.h"

struct TFileRec;  // defined in iolib.cpp

extern std::vector<TFileRec*> gOpenFiles;
extern std::int32_t gIOStatus;

bool VBOpen(const std::string& name, int mode, TFileRec*& block);
void VBClose(TFileRec*& block);
void VBCloseAll();
bool GetLine(std::string& line, TFileRec* block);
bool PutLine(const std::string& line, TFileRec* block);
bool GetRec(void* buffer, int& count, TFileRec* block);
bool PutRec(const void* buffer, int count, TFileRec* block);
TWord GetWord(TFileRec* block);
bool PutWord(TWord value, TFileRec* block);
bool IOSeek(std::int64_t position, TFileRec* block);
int IsValidFileCB(TFileRec* block);
void TClear();
void InitialIOLib();
bool IsMacFormatTextFile(const std::string& name);
bool IsWindowsPrinter(const std::string& name);

bool ReadDir(const std::string& mask, int attributes, bool start, std::string& name);
void GetFileNames(const std::string& mask, TFileNames& names);
bool FilesDelete(const std::string& mask);
bool FileRename(const std::string& oldName, const std::string& newName);
int FileAttributes(const std::string& name);
std::string FileCreationDate(const std::string& name);
bool MakeDir(const std::string& folder);
bool MakeDir4File(const std::string& fileName);
bool Directory_Exists(const std::string& folder);
void DirectoryName(std::string& folder);
bool DirectoryEmpty(const std::string& folder);
bool DirectoryDelete(const std::string& folder);
bool DirectoryDeleteTree(const std::string& folder);
bool DirectoryCopyTree(const std::string& source, const std::string& target, std::intptr_t statusControl,
                       const std::string& mask);
void DirectoryTree(const std::string& folder, const std::string& mask, std::intptr_t statusText, TStringList& list);
bool DirectoryRename(const std::string& oldName, const std::string& newName);
void FindDirectory(const std::string& path, const std::string& driveLetters, bool firstOnly, std::string& found);
bool SetPath(const std::string& folder);
void BrowseDirectories(std::string& folder);
bool BrowseInstallDirectories(std::string& folder);
