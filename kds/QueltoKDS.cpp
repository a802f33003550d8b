// QueltoKDS, the kitchen display.
#include <QtWidgets/QApplication>

#include "kds/MainU.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("QueltoKDS");
  kds::TfrmMain form;
  form.ShowBoard();
  return app.exec();
}
