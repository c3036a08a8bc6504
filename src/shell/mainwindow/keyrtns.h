// Unit KeyRtns: the 27 typed input histories (newest first, ten entries each) that text
// boxes offer with Up and Down and in their drop-downs.
#pragma once

#include <string>

#include "foundation/basetypes.h"

inline constexpr int kKeyTypeCount = 27;
inline constexpr int kKeyTypeNone = 26;  // "NIL": pushes and pops do nothing
inline constexpr std::size_t kKeyHistoryDepth = 10;

void InitialKeyRtns();
void KeyEnd();
void KeyInit();
void KeyPush(const std::string& text, int type);
std::string KeyPop(int type);
std::string KeyPopWrap(int type);
std::string KeyGet(int type);
// The desktop's reading of the histories: every list emptied, then entries appended in the
// file's newest-first order.
void KeyClearAll();
void KeyAppend(const std::string& text, int type);
// The entries of one history, newest first (empty before InitialKeyRtns or after KeyEnd).
const TStringList& KeyEntries(int type);
