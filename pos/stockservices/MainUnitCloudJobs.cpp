// Two maintenance services the cloud job poll starts with nobody at the keyboard: removing the product
// the cloud names, and deleting sold lines that lost their sale before the invoices are repaired.
#include <QtSql/QSqlQuery>
#include <optional>

#include "platform/Dialogs.h"
#include "pos/accounting/InvoiceRepair.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// While a cloud job deletes a product nobody answers: every text is logged, a question is answered No
// (so a product linked to a framing job stays), anything else OK; pickers and forms are cancelled.
class TRefusingDialogs : public platform::Dialogs {
public:
  explicit TRefusingDialogs(TMainForm& pForm) : fForm(pForm) {}
  int MessageDlg(const QString& text, platform::MsgType, platform::MsgButtons buttons) override {
    Log(text);
    if (buttons & platform::mbNo) return platform::mrNo;
    if (buttons & platform::mbCancel) return platform::mrCancel;
    return platform::mrOk;
  }
  void ShowMessage(const QString& text) override { Log(text); }
  bool InputQuery(const QString& caption, const QString&, QString&, bool) override {
    Log(caption);
    return false;
  }
  QString OpenFileName(const QString& caption, const QString&, const QString&) override { return Cancelled(caption); }
  QString SaveFileName(const QString& caption, const QString&, const QString&) override { return Cancelled(caption); }
  QString SelectDirectory(const QString& caption, const QString&) override { return Cancelled(caption); }
  int ShowModal(platform::Form&) override { return platform::mrCancel; }

private:
  QString Cancelled(const QString& caption) {
    Log(caption);
    return QString();
  }
  void Log(const QString& text) { fForm.LogError(("RemoveProduct: " + text).left(150), -1, "RemoveProduct"); }
  TMainForm& fForm;
};

class TRefusingScope {
public:
  explicit TRefusingScope(TMainForm& pForm)
      : fPrevious(platform::Dialogs::Install(std::make_unique<TRefusingDialogs>(pForm))) {}
  ~TRefusingScope() { platform::Dialogs::Install(std::move(fPrevious)); }
  TRefusingScope(const TRefusingScope&) = delete;
  TRefusingScope& operator=(const TRefusingScope&) = delete;

private:
  std::unique_ptr<platform::Dialogs> fPrevious;
};

struct RFound {
  int Id = 0;
  QString Name;
};

// The first product the look-up returns; nothing for a blank value, which would name every product
// without a name or GUID.
std::optional<RFound> FirstProduct(const QString& pWhere, const QString& pValue) {
  if (pValue.isEmpty() || !dmDBConnection) return std::nullopt;
  dmDBConnection->MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        "select first 1 PRODUCTID, PRODUCTNAME from PRODUCT where " + pWhere + " order by PRODUCTID",
                        {pValue});
  if (!q.next()) return std::nullopt;
  return RFound{q.value(0).toInt(), q.value(1).toString()};
}

}  // namespace

void TMainForm::RemoveProduct(const QString& pName, const QString& pGUID) {
  LogError("Vosk request RemoveProduct", -1, QString());
  const QString name = QString(pName).remove(QStringLiteral("Param1:")).trimmed();
  const QString guid = QString(pGUID).remove(QStringLiteral("Param2:")).trimmed();
  TRefusingScope quiet(*this);
  const auto remove = [&](const QString& pWhere, const QString& pValue) {
    std::optional<RFound> found;
    try {
      found = FirstProduct(pWhere, pValue);
    } catch (const platform::Exception& e) {
      LogError(("RemoveProduct: the product could not be looked up. " + e.Message()).left(150), -1, "RemoveProduct");
      return;
    }
    if (!found) return;
    if (del_prod(found->Id, 0, false))
      LogError(("RemoveProduct deleted product " + QString::number(found->Id) + " \"" + found->Name + "\"").left(150),
               -1, "RemoveProduct");
    else
      LogError(("RemoveProduct did not delete product " + QString::number(found->Id) + " \"" + found->Name + "\"")
                   .left(150),
               -1, "RemoveProduct");
  };
  remove(QStringLiteral("lower(PRODUCTNAME) = lower(?)"), name);
  remove(QStringLiteral("GUID = ?"), guid);
}

void TMainForm::OpentableCleanup(bool pPrompt) {
  // Only what the store queued as possibly wrong is looked at; the deletions commit with the repair.
  accounting::AskAndRepairInvoices(*this, pPrompt, "The sold lines could not be cleaned up.",
                                   [](const QSqlDatabase& db, double pVatDivisor, int pUserID) {
                                     return accounting::CleanUpQueued(db, pVatDivisor, pUserID).Repairs;
                                   });
}
