#pragma once
// A framing store with a client (1, "GALLERY", Ann Art) and no VAT, and a job on the screen that passes
// every check: one moulding line at the given total, the artwork size 5/6/7/8.
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include "pos/core/DBLookupBox.h"
#include "pos/framing/FramesU.h"
#include "pos/framing/tests/FramingFixture.h"

namespace framingtest {

inline platform::Currency Money(const QString& text) { return platform::Currency::FromString(text); }

class FrameJobTest : public FramingDbTest {
protected:
  void SetUp() override {
    FramingDbTest::SetUp();
    Form->Per_Vat = 0;
    Exec("insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME, COMPANY, PHYSICALADDRESS, TEL) values "
         "(1, 'Ann', 'Art', 'GALLERY', '12 Main Road', '021 555')");
    Commit();
  }
  static void SetCellText(QTableWidget* g, int r, int c, const QString& text) {
    g->setCurrentCell(r, c);
    if (g->item(r, c))
      g->item(r, c)->setText(text);
    else
      g->setItem(r, c, new QTableWidgetItem(text));
  }
  std::unique_ptr<TFramesMainForm> Job(const QString& total = "180.00") {
    auto f = std::make_unique<TFramesMainForm>();
    f->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    f->NameBox->SetKeyValue(1);
    f->NameBoxClick();
    f->FTBox->setCurrentIndex(0);
    f->UnitedEdit->setText("100");
    f->AddToSGrid("oak", "F-1", "FRAMECO", "C1", "MOULDING", "", platform::Currency::FromString(total), 0);
    for (int c = 2; c <= 5; ++c) SetCellText(f->UGridN, 1, c, QString::number(c + 3));
    return f;
  }
};

}  // namespace framingtest
