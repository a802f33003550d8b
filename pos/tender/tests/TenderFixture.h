#pragma once
// A till with a rung-up sale and a tender model on it, on a real store database.
#include <QtWidgets/QLabel>
#include <memory>

#include "pos/entry/tests/EntryFixture.h"
#include "pos/tender/TenderModel.h"
#include "pos/tender/TenderServices.h"

namespace tendertest {

class TenderTest : public entrytest::EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    Product({.id = 1, .name = "Apple", .retail = "10.0000"});
    Product({.id = 2, .name = "Bread", .retail = "12.5000"});
    Reg.WriteInteger("General", "CregID", 1);
    // No receipt question and no document printer unless a test sets them.
    Reg.WriteBool("CReg", "PromptDisplay", false);
    MainForm->InstalledPrinters = [] { return QStringList{"Office"}; };
  }
  void TearDown() override {
    Model.reset();
    tender::TTenderServices::Reset();
    EntryTest::TearDown();
  }
  // Rings up the lines and opens the tender on them.
  tender::TTenderModel& Open() {
    Model = std::make_unique<tender::TTenderModel>(*Cash);
    Model->FormCreate();
    Model->FormShow();
    return *Model;
  }
  QString Total() const { return Cash->ToTalEdit->text(); }
  int Count(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0).toInt() : -1;
  }
  int StoredSales() { return Count("select count(*) from OPENTABLETEMP"); }

  std::unique_ptr<tender::TTenderModel> Model;
};

}  // namespace tendertest
