#pragma once
// Work nobody is watching: a timer, the start-up, the daily job, a silent cash-up. While such a scope
// lasts, a screen or service that is not in this version is logged instead of said
// (TMainForm::ScreenNotAvailable); scopes nest.

#include "pos/core/MainUnit.h"

class TUnattendedWork {
public:
  explicit TUnattendedWork(TMainForm& pForm, bool pUnattended = true)
      : fForm(pForm), fBefore(pForm.gUnattendedReports) {
    fForm.gUnattendedReports = fBefore || pUnattended;
  }
  ~TUnattendedWork() { fForm.gUnattendedReports = fBefore; }
  TUnattendedWork(const TUnattendedWork&) = delete;
  TUnattendedWork& operator=(const TUnattendedWork&) = delete;

private:
  TMainForm& fForm;
  bool fBefore;
};
