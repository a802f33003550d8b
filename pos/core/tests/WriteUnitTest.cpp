// The one write unit on a real store database: whatever its work throws, what it wrote is undone, so a
// later commit of the main transaction stores none of it, and the failure is told as the program's own.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <stdexcept>

#include "platform/Currency.h"
#include "pos/core/WriteUnit.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "shared/FDConnection.h"

namespace {

using platform::Currency;

class WriteUnitTest : public backoffice::BackOfficeTest {};

TEST_F(WriteUnitTest, AnyFailureUndoesTheUnitAndNamesWhatFailed) {
  const struct {
    const char* kind;
    std::function<void()> fail;
    const char* told;
  } cases[] = {
      {"the program's own", [] { throw EDatabaseError("refused by the store"); }, "refused by the store"},
      {"a library's std::runtime_error", [] { throw std::runtime_error("label printer jammed"); }, "label printer jammed"},
      {"a Currency overflow", [] { (void)(Currency::FromRaw(INT64_MAX) + Currency(1)); }, "Currency overflow in addition"},
      {"something else", [] { throw 42; }, "an unknown error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    try {
      RunWriteUnit([&](const QSqlDatabase& db) {
        ExecSql(db, "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (-1, ?)", {QString::fromLatin1(c.kind)});
        c.fail();
      });
      ADD_FAILURE() << "the failure was not passed on";
    } catch (const platform::Exception& e) {
      EXPECT_TRUE(e.Message().contains(QString::fromLatin1(c.told))) << e.Message().toStdString();
    } catch (...) {
      ADD_FAILURE() << "not passed on as the program's own exception";
    }
    ASSERT_TRUE(Form->CommitWork());
    EXPECT_EQ(Scalar("select count(*) from SUPPLIER where COMPANYNAME = ?", {QString::fromLatin1(c.kind)}).toInt(), 0);
  }
  // The unit works on afterwards.
  RunWriteUnit([](const QSqlDatabase& db) { ExecSql(db, "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (-1, 'Acme')"); });
  EXPECT_EQ(Scalar("select count(*) from SUPPLIER where COMPANYNAME = 'Acme'").toInt(), 1);
}

}  // namespace
