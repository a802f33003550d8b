// Touchprint, the fingerprint enrolment program the till starts for one person.
#include <QtWidgets/QApplication>

#include "fingerprint/MainU.h"
#include "pos/core/ProgramPictures.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("Touchprint");
  touchprint::TfrmMain form(app.arguments().mid(1));
  form.show();
  return app.exec();
}
