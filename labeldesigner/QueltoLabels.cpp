// QueltoLabels, the label designer: any number of ".eti" labels, each in a window of its own.
#include <QtWidgets/QApplication>

#include "labeldesigner/MainDemo.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("QueltoLabels");
  labels::TMainForm form;
  form.show();
  return app.exec();
}
