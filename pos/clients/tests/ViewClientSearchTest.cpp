// "Clients" on a list longer than a page: the search finds what the list's own select with the typed text
// in a LIKE finds, lists it a page at a time as the grid scrolls, and the commands over the listed
// clients see every match.
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>

#include "pos/clients/DeterReportU.h"
#include "pos/clients/ViewClientU.h"
#include "pos/clients/tests/ClientFixture.h"

using namespace clients;
using namespace clienttest;

namespace {

constexpr int kClients = 100;

class ViewClientSearchTest : public ClientTest {
protected:
  void SetUp() override {
    ClientTest::SetUp();
    for (int i = 0; i < kClients; ++i) {
      RClient c{.id = 100 + i, .first = "Ann" + QString::number(i), .cell = QString("08%1").arg(i, 8, 10, QChar('0'))};
      c.last = (i % 2 == 0 ? "Smith" : "jones") + QString::number(i);
      if (i % 3 == 0) c.company = "Smith & Co " + QString::number(i);
      if (i % 10 == 7) c.status = "hide";
      if (i % 10 == 8) c.status = "";  // no account row
      Client(c);
    }
    // Every three letters of "ABCD" are in this client's names, but not the text: it finds nobody; nor does
    // a text over the end of one name and the start of the next ("CB").
    Client({.id = 90, .first = "ABC", .last = "BCD"});
    Commit();
  }

  // Client ids of the list's own select with the Part's condition, the text bound in a LIKE.
  QList<int> Expected(const QString& text, bool withHidden = false) {
    QSqlQuery q = ExecSql(Sql(),
                          QString("select d.CLIENTID from CLIENTDETAILS d join CLIENTACCOUNTS a on a.CLIENTID = "
                                  "d.CLIENTID where (upper(d.COMPANY) like upper(:f) or upper(d.FIRSTNAME) like "
                                  "upper(:f) or upper(d.LASTNAME) like upper(:f) or upper(d.CELL) like upper(:f))%1 "
                                  "order by d.CLIENTID")
                              .arg(withHidden ? "" : " and lower(a.STATUS) <> 'hide'"),
                          {"%" + text + "%", "%" + text + "%", "%" + text + "%", "%" + text + "%"});
    QList<int> ids;
    while (q.next()) ids << q.value(0).toInt();
    return ids;
  }

  static QList<int> Ids(const TViewClientList& list, const std::vector<int>& rows) {
    QList<int> ids;
    for (const int r : rows) ids << list.Field(r, "CLIENTID").toInt();
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  static std::vector<int> Shown(const TViewClientFilter& f) {
    std::vector<int> rows;
    for (int r = 0; r < f.rowCount(); ++r) rows.push_back(f.mapToSource(f.index(r, 0)).row());
    return rows;
  }
};

TEST_F(ViewClientSearchTest, FindsWhatTheLikeFindsAPageAtATimeInListOrder) {
  TViewClientList list;
  TViewClientFilter filter;
  filter.setSourceModel(&list);
  list.Load(Sql());
  const struct {
    const char* text;
    bool withHidden;
  } cases[] = {
      {"", false},         {"s", false},        {"SM", false},     {"smith", false}, {"MITH2", false},
      {"Jones5", false},   {"080000", false},   {"00000012", false}, {"& co 3", false}, {"ann6", true},
      {"ABCD", false},     {"cb", false},       {"bcd", false},    {"b", false},     {"zzz", false},
      {"q", false},        {"ith 4", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    filter.Search(c.text, c.withHidden);
    const QList<int> expected = Expected(c.text, c.withHidden);
    // The first page lists at once; the rest comes as the grid asks for more, in the list's own order.
    EXPECT_EQ(filter.rowCount(), std::min<int>(int(expected.size()), TViewClientFilter::kPage));
    EXPECT_EQ(Ids(list, filter.ListedRows()), expected);
    filter.FetchAll();
    const std::vector<int> shown = Shown(filter);
    EXPECT_EQ(Ids(list, shown), expected);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_FALSE(filter.canFetchMore({}));
    for (size_t i = 0; i < shown.size(); ++i)
      EXPECT_EQ(filter.mapFromSource(list.index(shown[i], 3)), filter.index(int(i), 3));
  }

  // A reload runs the search again on the new rows: a client added since is found, a deleted one gone.
  filter.Search("smith");
  ExecSql(Sql(), "delete from CLIENTACCOUNTS where CLIENTID = 100");
  ExecSql(Sql(), "delete from CLIENTDETAILS where CLIENTID = 100");
  Client({.id = 200, .last = "Smithers"});
  Commit();
  list.Load(Sql());
  EXPECT_EQ(Ids(list, filter.ListedRows()), Expected("smith"));
  EXPECT_TRUE(Expected("smith").contains(200));
  filter.ShowAll();
  EXPECT_EQ(filter.rowCount(), list.rowCount());
}

TEST_F(ViewClientSearchTest, TheGridFetchesAsItScrollsAndTheCommandsSeeEveryMatch) {
  TViewClientF form;
  form.resize(1024, 728);
  form.show();
  form.DoFormShow();
  form.FindEdit->setText("smith");
  const QList<int> expected = Expected("smith");
  ASSERT_GT(expected.size(), 2 * TViewClientFilter::kPage);
  QApplication::processEvents();
  const int before = form.ClientFilter.rowCount();
  EXPECT_LT(before, expected.size());
  form.ClientGrid->scrollToBottom();
  QApplication::processEvents();
  EXPECT_GT(form.ClientFilter.rowCount(), before);
  // A grid taller than a page asks for pages until it is full.
  form.FindEdit->setText("smith");
  form.ClientGrid->setMinimumHeight(40 * form.ClientGrid->verticalHeader()->defaultSectionSize());
  form.resize(1024, 2400);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_GT(form.ClientFilter.rowCount(), 2 * TViewClientFilter::kPage);

  // The statements' and reports' list, the average discount and "Select all rows" cover every match.
  form.FindEdit->setText("smith");
  QList<int> listed;
  for (const RListed& l : form.Listed()) listed << l.ID;
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, expected);
  Dialogs->ExpectMessage(QString("Active client count %1 AVG client discount 0.00%").arg(expected.size()));
  form.Avgclientdiscount1Click();
  form.Selectallrows1Click();
  EXPECT_EQ(form.ClientGrid->selectionModel()->selectedRows().size(), expected.size());
  EXPECT_EQ(form.SelectedClientIDs().size(), size_t(expected.size()));
  EXPECT_EQ(Dialogs->Pending(), 0u);
  form.close();
}

}  // namespace
