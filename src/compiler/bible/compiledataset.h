// The header of the module being compiled is that of the compile data set (note type 12,
// pointer -1). A run that finds another set current, or none, makes one for itself and puts
// the previous selection back when it ends.
#pragma once

#include "engine/data/mds.h"

class CompileDataSet {
 public:
  CompileDataSet() {
    if (gCurrentMds != nullptr && gCurrentMds->NoteType == 12 && gCurrentMds->NotePtr == -1) {
      set_ = gCurrentMds;
      return;
    }
    previous_ = gCurrentMds;
    set_ = own_ = MDSCreate(-1);
    own_->NoteType = 12;
    own_->NotePtr = -1;
    gCurrentMds = own_;
  }
  ~CompileDataSet() {
    if (own_ == nullptr) return;
    gCurrentMds = own_;
    MDSDestroy(-1);
    gCurrentMds = previous_;
  }
  CompileDataSet(const CompileDataSet&) = delete;
  CompileDataSet& operator=(const CompileDataSet&) = delete;
  // Makes the set current again (a book-name look-up selects the associated version).
  TDBControl& Select() {
    gCurrentMds = set_;
    return *set_->DBControl;
  }

 private:
  TMds* set_ = nullptr;
  TMds* own_ = nullptr;
  TMds* previous_ = nullptr;
};
