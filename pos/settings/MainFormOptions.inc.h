// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // The program options (pos/settings/MainUnitOptions.cpp): right 22 first, asking for an authorising
  // code; a code typed for it allows this one opening and signs nobody in. Creates, shows and frees the
  // editor; its modal result, 0 when refused.
  virtual int ShowProgramOptionForm();
